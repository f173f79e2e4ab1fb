// Writes the seed corpora of the fuzz targets from the stand-in cameras' real output: the
// Kestrel SDK's choice lists, focus information, file names and pictures, and recorded
// sessions of the Heron module (start-up included) for each Heron target.
// Usage: fuzz_seed_maker <corpus folder>
#include "heron_seeds.h"
#include "kestrel_seeds.h"
#include "seed_files.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    setCorpusDirectory(argv[1]);
    makeKestrelSeeds();
    makeHeronSeeds();
    return 0;
}
