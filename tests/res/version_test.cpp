/*
 * Pins the file and product versions and requires the version strings to repeat them. The two
 * numbers differ, so each string is compared with its own field, and a version change must be made
 * in both places.
 */
#include "res/resource_table.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceVersion, VersionsAgreeWithTheirStrings)
{
    const afx::VersionResource& version = res::CorvaleResources().version;
    EXPECT_EQ(version.fileVersion, "1.0.0.1");
    EXPECT_EQ(version.productVersion, "2.0.0.1");
    EXPECT_EQ(version.strings.at("FileVersion"), version.fileVersion);
    EXPECT_EQ(version.strings.at("ProductVersion"), version.productVersion);
    EXPECT_EQ(version.strings.at("ProductName"), "Corvale");
    EXPECT_EQ(version.strings.at("CompanyName"), "Brackwell");
    EXPECT_FALSE(version.strings.at("FileDescription").empty());
    EXPECT_FALSE(version.strings.at("LegalCopyright").empty());
}

} // namespace
