// Icons: 128, the main window's loudspeaker sending out red, blue and green
// wave traces; 129, the wave document's page with a red heading and grey
// lines of text, at 32 x 32 and 16 x 16.
#include "res/resource.h"
#include "res/resource_table.h"

namespace res {

namespace {

// Each row of pixel art stays one source line.
// clang-format off
afx::PixelArt Loudspeaker32()
{
    // The two numbers give width and height, and the strings must agree with them: 32 rows of 32
    // characters, one per pixel, with blanks padding the rows. The loudspeaker takes the first 16
    // columns, column 17 stays empty, and the traces fill the last 15. Each trace is six rows
    // high: 9 is the red one, c the blue and 2 the green. The green trace is the red one mirrored
    // left to right, so a change to one needs the same change in the other to keep the match.
    return {32, 32, {
        "                                ",
        "                                ",
        "                                ",
        "                                ",
        "              0                 ",
        "             008    999         ",
        "            0f08   99999       9",
        "           0ff08  99   99     99",
        "          0fff08 99     99   99 ",
        "         0ffff08 9       99999  ",
        "        0fffff08          999   ",
        "       0ffffff08                ",
        " 000000ffff77708                ",
        " 077770f77777708 ccc         ccc",
        " 077770777777708 cccc       cccc",
        " 088880777777708    cc     cc   ",
        " 088880777777708     cc   cc    ",
        " 088880888777708      ccccc     ",
        " 088880888888708       ccc      ",
        " 000000888888808                ",
        "       088888808                ",
        "        08888808          222   ",
        "         0888808 2       22222  ",
        "          088808 22     22   22 ",
        "           08808  22   22     22",
        "            0808   22222       2",
        "             008    222         ",
        "              0                 ",
        "                                ",
        "                                ",
        "                                ",
        "                                ",
    }};
}

// The page is outlined in 0 and filled with f. Its folded corner, shaded in 7, widens by one pixel
// a row, so the outline grows from 17 to 22 pixels before the fold closes. The red heading is
// three rows of 9. The text is six lines of 8, one every third row, with the third and the last
// cut shorter to look like the ends of paragraphs.
afx::PixelArt Document32()
{
    return {32, 32, {
        "                                ",
        "     00000000000000000          ",
        "     0ffffffffffffff070         ",
        "     0ffffffffffffff0770        ",
        "     0ffffffffffffff07770       ",
        "     0ff99999999999f077770      ",
        "     0ff99999999999f0777770     ",
        "     0ff99999999999f0000000     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ff8888888888888888ff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ff8888888888888888ff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ff88888888888888ffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ff8888888888888888ff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ff8888888888888888ff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ff8888888888ffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0ffffffffffffffffffff0     ",
        "     0000000000000000000000     ",
        "                                ",
    }};
}

// Drawn separately, since shrinking the large page would blur its one-pixel lines. The fold is
// only two steps deep, the heading two rows high, and four text lines stand on every other row.
afx::PixelArt Document16()
{
    return {16, 16, {
        "  0000000000    ",
        "  0fffffff070   ",
        "  0f99999f0770  ",
        "  0f99999f0000  ",
        "  0ffffffffff0  ",
        "  0ffffffffff0  ",
        "  0f88888888f0  ",
        "  0ffffffffff0  ",
        "  0f88888888f0  ",
        "  0ffffffffff0  ",
        "  0f8888888ff0  ",
        "  0ffffffffff0  ",
        "  0f88888888f0  ",
        "  0ffffffffff0  ",
        "  0ffffffffff0  ",
        "  000000000000  ",
    }};
}

// clang-format on

} // namespace

// The wave document lists its 32 x 32 picture before the 16 x 16 one, while the main window has a
// single size. The About box names the IDR_MAINFRAME entry too, so a new picture there shows in
// both places.
std::map<UINT, afx::IconResource> Icons()
{
    return {
        {IDR_MAINFRAME, {{Loudspeaker32()}}},
        {IDR_WAVETYPE, {{Document32(), Document16()}}},
    };
}

} // namespace res
