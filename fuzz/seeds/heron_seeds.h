// Seeds from the stand-in Heron module: recorded sessions for each Heron target and the
// pieces its data deliveries hand to the data procedure.
#pragma once

void makeHeronSeeds();
