// Writes the demo sounds into the folder given as the only argument.
#include "tools/demo_sounds/demo_sounds.h"

#include <exception>
#include <filesystem>
#include <iostream>

// Creates the folder, with missing parents, before writing into it. A wrong argument count returns
// 64; a standard exception is reported on stderr and returns 1, leaving files already written in
// place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: corvale_demo_sounds FOLDER\n";
        return 64;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const auto& [fileName, sound] : demo::AllDemoSounds())
            demo::WriteWave(folder / fileName, sound);
    } catch (const std::exception& error) {
        std::cerr << "corvale_demo_sounds: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
