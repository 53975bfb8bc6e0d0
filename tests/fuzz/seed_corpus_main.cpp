// Writes a fuzz target's seed corpus: fuzz_seed_corpus TARGET FOLDER.
#include "tests/fuzz/seed_corpus.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s wave_file|shell_request|key_files|file_open FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<fuzz::Seed> seeds = fuzz::SeedsFor(argv[1]);
    // Checked before anything is written, so a mistyped target name creates no folder.
    if (seeds.empty()) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    // Failures to create the folder or write a seed exit with 1, which keeps them apart from the 2
    // for wrong arguments.
    try {
        fuzz::WriteSeeds(seeds, argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
