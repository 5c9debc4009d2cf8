// The face a window takes at each density.
#include <gtest/gtest.h>

#include "ui/typeface.h"

namespace ringvaka::ui {
namespace {

TEST(Typeface, ClassicFaceOnlyWhereAStrikeIsTheSizeAskedFor) {
    struct Case {
        const char* what;
        double dpi, ratio;
        Face face;
    };
    const Case cases[] = {
        {"96 dpi", 96, 1, Face::Classic},                   // 11 px: the 8 pt strike
        {"scale 1.25", 96, 1.25, Face::Scalable},           // 13.75 px
        {"scale 1.5", 96, 1.5, Face::Scalable},             // 16.5 px, half way to the 12 pt strike
        {"scale 2", 96, 2, Face::Scalable},                 // 22 px
        {"font dpi 120", 120, 1, Face::Scalable},           // 13.75 px
        {"font dpi 144", 144, 1, Face::Scalable},           // 16.5 px
        {"font dpi 192", 192, 1, Face::Scalable},           // 22 px
        {"ratio onto the 10 pt strike", 96, 13.0 / 11, Face::Classic},
        {"ratio onto the 12 pt strike", 96, 16.0 / 11, Face::Classic},
        {"just under half a pixel off", 96, 11.49 / 11, Face::Classic},
        {"half a pixel off", 96, 11.5 / 11, Face::Scalable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(window_face(classic_strikes(), kFontPoints, c.dpi, c.ratio), c.face);
    }
    // Without the classic face installed there is nothing to choose.
    EXPECT_EQ(window_face({}, kFontPoints, 96, 1), Face::Scalable);
}
}  // namespace
}  // namespace ringvaka::ui
