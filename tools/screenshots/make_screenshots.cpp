// make_screenshots <folder>: draws the pictures of docs/images into <folder> as <name>.png.
// Run it in a build folder, whose content/ the game's screens draw from; the build's
// `screenshots` target does both.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/headless.h"
#include "tools/png.h"
#include "tools/screenshots/screenshots.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    SdlSession sdl;
    const auto frames = Screenshots::render();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string path = std::string(argv[1]) + "/" + std::string(Screenshots::kShots[i]) + ".png";
        const auto bytes = encode_png(Screenshots::kWidth, Screenshots::kHeight, frames[i]);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "Unable to write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
