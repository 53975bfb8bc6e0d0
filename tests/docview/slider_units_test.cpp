// The 3D sliders' conversions: a value set on a slider, applied to the
// device and read back by a later window.
#include "docview/slider_units.h"

#include <gtest/gtest.h>

namespace {

TEST(SliderUnits, ValuesReadBackAsTheFormHasAlwaysTruncatedThem)
{
    struct Trip {
        int nSet;
        int nReadBack;
    };
    for (const Trip trip :
         {Trip{0, 0}, Trip{1, 0}, Trip{3, 2}, Trip{10, 9}, Trip{-3, -2}, Trip{-10, -9}, Trip{50, 50}, Trip{100, 100},
          Trip{150, 150}, Trip{200, 200}, Trip{250, 250}, Trip{300, 300}, Trip{-300, -300}})
        EXPECT_EQ(SliderFromDistance(DistanceFromSlider(trip.nSet)), trip.nReadBack) << trip.nSet;
}

TEST(SliderUnits, DeviceToSliderTruncatesTowardZero)
{
    EXPECT_EQ(SliderFromDistance(0.999f), 99);
    EXPECT_EQ(SliderFromDistance(-0.999f), -99);
    EXPECT_EQ(SliderFromDistance(3.0f), 300);
    EXPECT_LT(DistanceFromSlider(10), 0.1f) << "just under a tenth";
}

} // namespace
