// Writes the game's two pieces of music into <data folder>/Audio/ as Ogg Vorbis loops.
// Usage: musicgen <data folder>
#include "Dsp.h"
#include "OggWriter.h"
#include "Songs.h"

#include <filesystem>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: musicgen <data folder>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Audio";
    bool menuOk = false;
    std::thread menu([&] { menuOk = OggWriter::write((folder / "MenuMucke.ogg").string(), Songs::menu(), Dsp::kRate, 0.4f, "Toruna menu"); });
    const bool gameOk = OggWriter::write((folder / "GameMucke.ogg").string(), Songs::game(), Dsp::kRate, 0.4f, "Toruna race");
    menu.join();
    return gameOk && menuOk ? 0 : 1;
}
