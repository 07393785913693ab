// The title prompt drawn pixel for pixel with a font sheet whose cells name themselves.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/title_screen.h"
#include "tests/support/headless.h"

namespace {

class TitleScreenPrompt : public HeadlessGraphicsTest {};

TEST_F(TitleScreenPrompt, PromptIsCentredNearTheBottom) {
    constexpr std::uint32_t kBackdrop = 0x203040ffu;
    content.write_png("title.png", 4, 4, [](int, int) { return kBackdrop; });
    write_font(content, "text.png", 8, 16);
    open(512, 480);
    const TitleScreen title;
    title.draw(*graphics);

    const std::string prompt = "Press any key";
    std::vector<PlacedCell> cells;
    for (std::size_t i = 0; i < prompt.size(); ++i)
        cells.push_back({prompt[i] - 32, 204 + 8 * static_cast<int>(i), 448});
    std::vector<std::uint32_t> expected = frame_with_cells(512, 480, 8, 16, cells);
    for (std::uint32_t& p : expected) {
        // Opaque black pixels in the built frame stand for the background, which the title picture
        // fills with the backdrop colour.
        if (p == 0x000000ffu) p = kBackdrop;
    }
    EXPECT_TRUE(same_frame(read_frame(*graphics), expected, 512));
}

}  // namespace
