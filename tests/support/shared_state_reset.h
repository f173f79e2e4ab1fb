// Puts the process-wide values of the drivers back to their program-start state.
#pragma once

void resetSharedState();
