#include "util/StringUtil.h"

#include <gtest/gtest.h>
#include <set>

using namespace velmora;

TEST(StringUtil, TimeStringDropsTheFractionAndPadsSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},    {59.99, "0:59"}, {60, "1:00"},  {75.9, "1:15"},
        {600, "10:00"}, {3725, "62:05"}, {9.5, "0:09"}, {-3, "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StringUtil::timeString(seconds), text) << seconds;
}

TEST(StringUtil, AddZeroPadsAllButTwoCharacterTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"5", "05"}, {"12", "12"}, {"", "0"}, {"123", "0123"}, {"ab", "ab"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StringUtil::addZero(in), out) << in;
}

TEST(StringUtil, RandomGivesCountDigitsAndEveryDigitOccurs) {
    EXPECT_EQ(StringUtil::random().size(), 6);
    EXPECT_EQ(StringUtil::random(0), "");
    EXPECT_EQ(StringUtil::random(11).size(), 11);
    std::set<QChar> seen;
    for (int i = 0; i < 200; ++i) {
        const QString text = StringUtil::random();
        ASSERT_EQ(text.size(), 6);
        for (QChar c : text) {
            ASSERT_TRUE(c >= u'0' && c <= u'9') << text.toStdString();
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 10u); // 1200 draws: missing a digit has odds near 1e-54
}
