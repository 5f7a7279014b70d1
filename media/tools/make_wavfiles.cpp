// Writes the program's seven cue sounds as WAVE files into the folder named on the command
// line, making the folder if needed. The build runs it so that every build has its sounds.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "media/CueFiles.h"
#include "media/CueSounds.h"
#include "media/WaveFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_wavfiles FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "make_wavfiles: cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }
    for (const std::string_view cue : kCueFiles) {
        const auto path = folder / std::filesystem::path(cue).filename();
        const std::string bytes = EncodeWave(SynthesiseCue(cue), kCueSampleRate);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::cerr << "make_wavfiles: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
