// Seeds from the stand-in Kestrel SDK: choice lists, focus information, file names, pictures.
#pragma once

void makeKestrelSeeds();
