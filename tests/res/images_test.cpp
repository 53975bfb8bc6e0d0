/*
 * Checks the pictures in the resource table, which are stored as rows of palette characters. One
 * test holds each picture to its size, its allowed characters and the colours it must contain; the
 * other cuts the tool bar strip into button-wide slices and counts pixels in each. The strip is
 * tied to the button list, so a new command button needs a new picture and a new entry in the
 * colour string.
 */
#include "res/resource.h"
#include "res/resource_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ExpectedImage {
    std::string name;
    const afx::PixelArt* art;
    int width;
    int height;
    std::string requiredColours; // palette characters the picture must use
};

// The entries point into the table's own pictures, so the table must outlive the returned list.
std::vector<ExpectedImage> ExpectedImages(const afx::ResourceTable& table)
{
    const auto& main = table.icons.at(IDR_MAINFRAME).images;
    const auto& document = table.icons.at(IDR_WAVETYPE).images;
    std::vector<ExpectedImage> images;
    images.push_back({"icon 128 (loudspeaker, red/blue/green traces)", &main.at(0), 32, 32, "9c2"});
    images.push_back({"icon 129 large (white page, red heading, grey lines)", &document.at(0), 32, 32, "f98"});
    images.push_back({"icon 129 small", &document.at(1), 16, 16, "f98"});
    images.push_back({"bitmap 128 (tool bar strip)", &table.bitmaps.at(IDR_MAINFRAME), 64, 15, ""});
    return images;
}

// Accepts a space or one lower-case hexadecimal digit; a capital such as 'F' is refused.
bool IsPaletteCharacter(char c)
{
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

TEST(ResourceImages, EachImageMatchesItsDeclaredSizeAndPalette)
{
    for (const ExpectedImage& image : ExpectedImages(res::CorvaleResources())) {
        SCOPED_TRACE(image.name);
        const afx::PixelArt& art = *image.art;
        EXPECT_EQ(art.width, image.width);
        EXPECT_EQ(art.height, image.height);
        // The declared height is compared with the rows really present, since the two are stored
        // separately and could disagree.
        ASSERT_EQ(static_cast<int>(art.rows.size()), art.height);
        for (std::size_t y = 0; y < art.rows.size(); ++y) {
            SCOPED_TRACE("row " + std::to_string(y));
            const std::string& row = art.rows[y];
            EXPECT_EQ(static_cast<int>(row.size()), art.width);
            for (char c : row)
                EXPECT_TRUE(IsPaletteCharacter(c)) << "character '" << c << "'";
        }
        // One pixel anywhere is enough for a colour to count as used. The strip has no required
        // colours, so this loop does nothing for it.
        for (char colour : image.requiredColours) {
            bool used = false;
            for (const std::string& row : art.rows)
                used = used || row.find(colour) != std::string::npos;
            EXPECT_TRUE(used) << "colour '" << colour << "' is not used";
        }
    }
}

// The strip must hold one button-sized picture per command button, each
// drawn in its own colour, so that no button shows a blank face or its
// neighbour's picture.
TEST(ResourceImages, ToolBarStripHoldsOneDrawnImagePerButton)
{
    const auto& table = res::CorvaleResources();
    const afx::ToolBarResource& toolBar = table.toolBars.at(IDR_MAINFRAME);
    const afx::PixelArt& strip = table.bitmaps.at(IDR_MAINFRAME);
    EXPECT_EQ(toolBar.buttonWidth, 16);
    EXPECT_EQ(toolBar.buttonHeight, 15);
    EXPECT_EQ(strip.height, toolBar.buttonHeight);

    int commandButtons = 0;
    // Separators have id 0 and take no picture, so they must not widen the strip.
    for (UINT id : toolBar.buttons)
        commandButtons += id != 0 ? 1 : 0;
    // Four command buttons of 16 pixels give the strip's 64. It must hold before the slices below
    // are read.
    ASSERT_EQ(strip.width, commandButtons * toolBar.buttonWidth);

    // Open folder yellow, pages white, scissors blue, question mark yellow.
    const std::string mainColours = "bfcb";
    ASSERT_EQ(static_cast<int>(mainColours.size()), commandButtons);
    for (int image = 0; image < commandButtons; ++image) {
        SCOPED_TRACE("image " + std::to_string(image));
        int drawn = 0;
        int inMainColour = 0;
        for (const std::string& row : strip.rows) {
            // Picture n covers columns 16n to 16n + 15, so picture 2 is read from columns 32 to
            // 47.
            for (int x = image * toolBar.buttonWidth; x < (image + 1) * toolBar.buttonWidth; ++x) {
                drawn += row.at(x) != ' ' ? 1 : 0;
                inMainColour += row.at(x) == mainColours[image] ? 1 : 0;
            }
        }
        // 16 * 15 / 8 is 30, so at least 31 of a picture's 240 pixels must be something other than
        // a space.
        EXPECT_GT(drawn, toolBar.buttonWidth * toolBar.buttonHeight / 8);
        EXPECT_GT(inMainColour, 10);
    }
}

} // namespace
