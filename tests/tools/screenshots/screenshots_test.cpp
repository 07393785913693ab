// The pictures in docs/images are the game as it draws now: a change to the look that forgets
// to draw them again fails here, naming the picture and the command that refreshes them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tools/png.h"
#include "tools/screenshots/screenshots.h"

namespace {

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What differs, in a few words: the file is missing, or the first pixel that is not drawn so now.
std::string difference(const std::vector<std::uint8_t>& committed, const std::vector<std::uint32_t>& drawn) {
    if (committed.empty()) return "it is missing";
    SDL_Surface* loaded =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(committed.data(), static_cast<int>(committed.size())), 1, "PNG");
    if (loaded == nullptr) return std::string("it is no PNG (") + IMG_GetError() + ")";
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr) return "it cannot be read";
    std::string what = "its pixels are the same, its bytes are not (the PNG writer changed)";
    if (surface->w != Screenshots::kWidth || surface->h != Screenshots::kHeight) {
        what = "it is " + std::to_string(surface->w) + " x " + std::to_string(surface->h) + " pixels";
    } else {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     y * surface->pitch);
            pixels.insert(pixels.end(), row, row + surface->w);
        }
        const ::testing::AssertionResult same = same_frame(drawn, pixels, Screenshots::kWidth);
        if (!same) what = std::string("the game draws it otherwise now, ") + same.message();
    }
    SDL_FreeSurface(surface);
    return what;
}

TEST(Screenshots, DocsImagesAreTheGameAsItDrawsNow) {
    std::vector<std::vector<std::uint32_t>> frames;
    {
        SdlSession sdl;
        frames = Screenshots::render();
    }
    ASSERT_EQ(frames.size(), Screenshots::kShots.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string name = "docs/images/" + std::string(Screenshots::kShots[i]) + ".png";
        const std::vector<std::uint8_t> fresh = encode_png(Screenshots::kWidth, Screenshots::kHeight, frames[i]);
        const std::vector<std::uint8_t> committed = read_file(std::string(GROTMERE_SOURCE_DIR) + "/" + name);
        if (fresh == committed) continue;
        ADD_FAILURE() << name << " is stale: " << difference(committed, frames[i]) << ". Draw the pictures again with `"
                      << Screenshots::kRefreshCommand << "`, look at them, and commit them.";
    }
}

// Drawn twice in one process, the pictures are the same: nothing in them comes from the clock,
// the order of a hash table or a generator left running between games.
TEST(Screenshots, DrawnTwiceTheSame) {
    std::vector<std::vector<std::uint32_t>> first, second;
    {
        SdlSession sdl;
        first = Screenshots::render();
    }
    {
        SdlSession sdl;
        second = Screenshots::render();
    }
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(same_frame(second[i], first[i], Screenshots::kWidth)) << Screenshots::kShots[i];
    }
}

}  // namespace
