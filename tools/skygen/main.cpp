// Writes the game's eight sky boxes at the given qualities into
// <data folder>/Texture/sky/<quality>/<number>/<face>.png.
// Usage: skygen <data folder> <quality>...   (qualities: low medium high best)
#include "CubeFace.h"
#include "Sky.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    const std::map<std::string, int> sizes = {{"low", 256}, {"medium", 512}, {"high", 1024}, {"best", 2048}};
    if (argc < 3) {
        std::cerr << "usage: skygen <data folder> <quality>...\n";
        return 2;
    }
    std::vector<std::string> qualities;
    for (int i = 2; i < argc; ++i) {
        if (!sizes.count(argv[i])) {
            std::cerr << "skygen: unknown quality " << argv[i] << '\n';
            return 2;
        }
        qualities.push_back(argv[i]);
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "Texture" / "sky";
    constexpr int kSkies = 8;
    std::vector<std::unique_ptr<Sky>> skies(kSkies);
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    auto work = [&] {
        for (int number = next++; number < kSkies; number = next++) skies[number] = std::make_unique<Sky>(number);
    };
    // First the skies (nebula grids and stars), then every face at every quality.
    const unsigned count = std::max(2u, std::thread::hardware_concurrency());
    {
        std::vector<std::thread> workers;
        for (unsigned w = 0; w < count; ++w) workers.emplace_back(work);
        for (auto& t : workers) t.join();
    }
    next = 0;
    const int faceJobs = kSkies * 6 * static_cast<int>(qualities.size());
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < count; ++w)
        workers.emplace_back([&] {
            for (int job = next++; job < faceJobs; job = next++) {
                const std::string& quality = qualities[job / (kSkies * 6)];
                const int number = (job / 6) % kSkies, face = job % 6;
                const auto path = root / quality / std::to_string(number) / CubeFace::kFileNames[face];
                // The big faces are many megapixels each: quicker compression keeps the build short.
                const int size = sizes.at(quality), compression = size > 512 ? 3 : 6;
                if (!skies[number]->renderFace(face, size).savePng(path.string(), compression)) ok = false;
            }
        });
    for (auto& t : workers) t.join();
    return ok ? 0 : 1;
}
