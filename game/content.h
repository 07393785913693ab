#pragma once
// What the content tool writes and the game reads: the file names under content/, the sheets'
// layouts, the tile sheet's sprite numbers, the floors' tracks and the cave music's loop.
// Constants and inline functions only, so that tools/ can include it without linking the game.
// The build, the browser build and the script tests learn the file list and the screen's size
// from the content tool (make_content --list, --screen), which prints them from here.
#include <string>
#include <vector>

namespace Content {

// The logical screen, which the full-screen pictures fill exactly.
constexpr int kScreenWidth = 512;
constexpr int kScreenHeight = 480;
// The full-screen pictures.
inline constexpr char kTitlePicture[] = "title.png";
inline constexpr char kStoryPicture[] = "story.png";
inline constexpr char kWinnerPicture[] = "winner.png";

// The bitmap font, its cells laid out as every font sheet is (Text's layout).
inline constexpr char kFontSheet[] = "text.png";
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// The message-box frame: 3 x 3 cells of 8 x 8 (corners, stretching edges, the middle).
inline constexpr char kBoxSheet[] = "box.png";
constexpr int kBoxCell = 8;

// The explorer: 4 x 4 cells of 16 x 24, a row a facing (north, east, south, west), four
// walking frames each.
inline constexpr char kExplorerSheet[] = "char.png";
constexpr int kExplorerWidth = 16;
constexpr int kExplorerHeight = 24;
constexpr int kExplorerColumns = 4;

// The room tiles: 74 sprites of 16 x 16, 8 a row.
inline constexpr char kTileSheet[] = "tiles.png";
constexpr int kTileSize = 16;
constexpr int kTileColumns = 8;
constexpr int kTileSprites = 74;
// Entrance and exit pieces, 4 each; the piece's number adds 1 for ground of its kind on the
// left and 2 for ground of its kind on the right. The first exit piece is also the plain floor.
constexpr int kEntranceSprites = 0;
constexpr int kExitSprites = 4;
constexpr int kFloorSprite = kExitSprites;
// Rock, hole, water and lava, 16 pieces each: the piece's place in its group is the mask of
// the sides on which the same ground goes on.
constexpr int kRockSprites = 8;
constexpr int kHoleSprites = 24;
constexpr int kWaterSprites = 40;
constexpr int kLavaSprites = 56;
constexpr int kMaskLeft = 1;
constexpr int kMaskBelow = 2;
constexpr int kMaskRight = 4;
constexpr int kMaskAbove = 8;
// Rock with no rock beside it: a boulder.
constexpr int kBoulderSprite = kRockSprites;
constexpr int kChestSprite = 72;
constexpr int kOpenChestSprite = 73;

// Music, made at the mixer's rate so that nothing is resampled at play time.
constexpr int kMusicRate = 22050;
inline constexpr char kTitleMusic[] = "title.ogg";
// The floors are depths 0 to kDeepestFloor; the amulet lies on the deepest.
constexpr int kDeepestFloor = 4;
// One track a floor, named after its depth in decimal.
inline std::string cave_music(int depth) { return "funky-cave-" + std::to_string(depth) + ".ogg"; }
// The cave tracks share one timeline that loops from kCaveLoopEnd back by kCaveLoopLength. The
// play screen's clock subtracts exactly that length, so the start follows from it (9.9675833 s);
// the tracks' loop markers are these times rounded to whole frames.
constexpr double kCaveLoopEnd = 169.70275;
constexpr double kCaveLoopLength = 159.73516666666666;
constexpr double kCaveLoopStart = kCaveLoopEnd - kCaveLoopLength;

// One file under content/; `for_title` when the title screen (or its story's box) draws it.
struct File {
    std::string name;
    bool for_title;
};

// Every file under content/, in the order play first needs it, the title's first: the browser
// build packs those with the game and fetches the others after the title's first frame.
inline std::vector<File> files() {
    std::vector<File> all = {{kFontSheet, true},      {kTitlePicture, true},  {kBoxSheet, true},   {kTileSheet, false},
                             {kExplorerSheet, false}, {kStoryPicture, false}, {kTitleMusic, false}};
    for (int depth = 0; depth <= kDeepestFloor; ++depth) all.push_back({cave_music(depth), false});
    all.push_back({kWinnerPicture, false});
    return all;
}

}  // namespace Content
