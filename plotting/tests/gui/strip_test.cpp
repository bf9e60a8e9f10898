// The chart wrapper: sets, styles, titles, ranges and the plot area.
#include <gtest/gtest.h>

#include "strip.hpp"

namespace {

// Style calls such as SetColor and SetLineWidth act on the set picked by SetCurrentSet, while
// AddXY and AddY name their set as the first argument.
TEST(Strip, SetsStylesAndPoints) {
    CStrip strip;
    strip.resize(400, 300);
    strip.SetNumSets(3);
    EXPECT_EQ(strip.NumSets(), 3);
    strip.SetCurrentSet(1);
    // The packed colour holds red in its lowest byte: 0x0080FF is red 0xFF, green 0x80 and blue 0,
    // hence QColor(255, 128, 0).
    strip.SetColor(0x0080FF);
    strip.SetLineStyle(2);
    strip.SetSymbol(4);
    strip.SetLineWidth(3);
    EXPECT_EQ(strip.SetColorOf(1), 0x0080FF);
    EXPECT_EQ(strip.graph(1)->pen().color(), QColor(255, 128, 0));
    EXPECT_EQ(strip.graph(1)->pen().style(), Qt::DotLine);
    EXPECT_EQ(strip.graph(1)->scatterStyle().shape(), QCPScatterStyle::ssDiamond);
    EXPECT_EQ(strip.graph(1)->pen().width(), 3);
    strip.SetCurrentSet(7); // no such set: ignored
    strip.SetColor(1);
    strip.AddXY(1, 0, 2.5);
    strip.AddXY(1, 1, -2.5);
    strip.AddXY(9, 1, 1.0); // no such set
    strip.AddY(2, 4.0);
    // AddY takes no x, so the point's place in the set supplies it: the second value lands at x =
    // 1.
    strip.AddY(2, 5.0);
    EXPECT_EQ(strip.PointCount(1), 2);
    EXPECT_EQ(strip.Point(2, 1), QPointF(1.0, 5.0));
    strip.ClearData();
    EXPECT_EQ(strip.PointCount(1), 0);
    strip.SetNumSets(1);
    EXPECT_EQ(strip.NumSets(), 1);
}

TEST(Strip, TitlesAndRanges) {
    CStrip strip;
    strip.SetCurrentTitle(2);
    strip.SetCaption("Volts");
    strip.SetCurrentTitle(5);
    // With title 5 chosen this caption is dropped. It must not fall back to title 2, which was
    // current before.
    strip.SetCaption("nothing");
    EXPECT_EQ(strip.Caption(2), "Volts");
    EXPECT_EQ(strip.Caption(0), "");
    strip.SetYAxisMax(10.2);
    // The display range is kept apart from the axis maximum, so 10.2 must survive these calls.
    strip.SetYDisplayMax(0.102);
    strip.SetYDisplayMin(-0.102);
    EXPECT_DOUBLE_EQ(strip.YAxisMax(), 10.2);
    EXPECT_DOUBLE_EQ(strip.GetYDisplayMax(), 0.102);
    EXPECT_DOUBLE_EQ(strip.GetYDisplayMin(), -0.102);
    strip.SetXMin(0);
    strip.SetXMax(1024);
    EXPECT_DOUBLE_EQ(strip.xAxis->range().upper, 1024);
}

} // namespace
