#include "util/MyMath.h"

#include <gtest/gtest.h>
#include <optional>

namespace velmora {
namespace {

struct CrossingCase {
    const char* name;
    QPointF a, b, c, d;
    std::optional<QPointF> expected;
};

class CrossingTest : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(CrossingTest, GivesTheRoundedCrossingOrNone) {
    const CrossingCase& c = GetParam();
    const std::optional<QPointF> got = MyMath::intersection2Lines(c.a, c.b, c.c, c.d);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
        EXPECT_DOUBLE_EQ(got->x(), c.expected->x()) << c.name;
        EXPECT_DOUBLE_EQ(got->y(), c.expected->y()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MyMath, CrossingTest,
    ::testing::Values(
        CrossingCase{"plain cross", {0, 0}, {10, 10}, {0, 10}, {10, 0}, QPointF(5, 5)},
        CrossingCase{
            "string and fret middle", {35, 49}, {887, 61}, {460, 0}, {460, 200}, QPointF(460, 55)},
        CrossingCase{"halves round upwards", {0, 0}, {5, 0}, {2.5, -1}, {2.5, 1}, QPointF(3, 0)},
        CrossingCase{"negative halves round upwards",
                     {0, 0},
                     {-5, 0},
                     {-2.5, -1},
                     {-2.5, 1},
                     QPointF(-2, 0)},
        CrossingCase{"segments apart", {0, 0}, {10, 0}, {20, -5}, {20, 5}, std::nullopt},
        CrossingCase{"other segment on one side", {0, 0}, {10, 0}, {5, 1}, {5, 9}, std::nullopt},
        CrossingCase{"parallel", {0, 0}, {10, 0}, {0, 2}, {10, 2}, std::nullopt},
        CrossingCase{"collinear", {0, 0}, {10, 0}, {2, 0}, {8, 0}, std::nullopt},
        CrossingCase{"first segment of no length", {3, 3}, {3, 3}, {0, 0}, {9, 9}, std::nullopt},
        CrossingCase{"second segment of no length", {0, 0}, {9, 9}, {4, 4}, {4, 4}, std::nullopt},
        // c lies on the line (y' = 0) and d below it: counted as a crossing at c.
        CrossingCase{"touching at an end", {0, 0}, {10, 0}, {4, 0}, {4, -6}, QPointF(4, 0)},
        CrossingCase{
            "touching with both ends at or above", {0, 0}, {10, 0}, {4, 0}, {4, 6}, std::nullopt}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(MyMath, TheSamePointObjectOnBothSegmentsGivesNone) {
    const QPointF shared(5, 5);
    const QPointF a(0, 0);
    const QPointF d(0, 10);
    EXPECT_FALSE(MyMath::intersection2Lines(a, shared, shared, d));
    // Equal values in different objects are no reason for none.
    const QPointF copy(5, 5);
    EXPECT_TRUE(MyMath::intersection2Lines(a, QPointF(10, 10), copy, QPointF(10, 0)));
}

TEST(MyMath, DistanceAndMidSegment) {
    EXPECT_DOUBLE_EQ(MyMath::distance2Points({1, 1}, {4, 5}), 5);
    EXPECT_EQ(MyMath::midSegment({0, 0}, {5, 3}), QPointF(3, 2));
    EXPECT_EQ(MyMath::midSegment({-5, -3}, {0, 0}), QPointF(-2, -1));
}

} // namespace
} // namespace velmora
