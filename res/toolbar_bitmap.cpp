// Bitmap 128: the tool bar's four 16 x 15 button images side by side, in
// button order: an open folder with an arrow (Open), two overlapping pages
// (Play All), scissors (Stop All) and a question mark (About).
#include "res/resource.h"
#include "res/resource_table.h"

#include <array>
#include <string_view>

namespace res {

namespace {

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

using ButtonImage = std::array<std::string_view, kImageHeight>;

// Each row of pixel art stays one source line.
// clang-format off
constexpr ButtonImage kOpenFolder = {
    "                ",
    "          2222  ",
    "            22  ",
    " 0000      2 2  ",
    "033330    2  2  ",
    "03333000020     ",
    "03333333230     ",
    "03333332330     ",
    "0330000000000000",
    "030bbbbbbbbbbb0 ",
    "030bbbbbbbbbb0  ",
    "00bbbbbbbbbbb0  ",
    "0bbbbbbbbbbb0   ",
    "000000000000    ",
    "                ",
};

constexpr ButtonImage kTwoPages = {
    " 00000000       ",
    " 0fffff070      ",
    " 0fffff000      ",
    " 0f88888f0      ",
    " 0ffff00000000  ",
    " 0f8880fffff070 ",
    " 0ffff0fffff000 ",
    " 0f8880fffffff0 ",
    " 0ffff0f88888f0 ",
    " 0f8880fffffff0 ",
    " 000000f88888f0 ",
    "      0fffffff0 ",
    "      0f88888f0 ",
    "      0fffffff0 ",
    "      000000000 ",
};

constexpr ButtonImage kScissors = {
    "   4        4   ",
    "   44      44   ",
    "    74    47    ",
    "    744  447    ",
    "     74  47     ",
    "     744447     ",
    "      7447      ",
    "      4444      ",
    "     c4  4c     ",
    "  cccc    cccc  ",
    " cc  cc  cc  cc ",
    " c    c  c    c ",
    " c    c  c    c ",
    " cc  cc  cc  cc ",
    "  cccc    cccc  ",
};

constexpr ButtonImage kQuestionMark = {
    "                ",
    "      0000      ",
    "     0bbbb0     ",
    "    0bbbbbb0    ",
    "   0bb000bb0    ",
    "    00  0bb0    ",
    "       0bbb0    ",
    "      0bbb0     ",
    "      0bb0      ",
    "      0bb0      ",
    "       00       ",
    "      0bb0      ",
    "      0bb0      ",
    "       00       ",
    "                ",
};
// clang-format on

afx::PixelArt SideBySide(std::initializer_list<ButtonImage> images)
{
    afx::PixelArt strip{kImageWidth * static_cast<int>(images.size()), kImageHeight, {}};
    for (int y = 0; y < kImageHeight; ++y) {
        std::string row;
        for (const ButtonImage& image : images)
            row += image[y];
        strip.rows.push_back(std::move(row));
    }
    return strip;
}

} // namespace

std::map<UINT, afx::PixelArt> Bitmaps()
{
    return {
        {IDR_MAINFRAME, SideBySide({kOpenFolder, kTwoPages, kScissors, kQuestionMark})},
    };
}

} // namespace res
