#include "util/Xor.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {
bool isPlainAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}
} // namespace

TEST(Xor, DefaultKeyAndPreparedKeyLengths) {
    EXPECT_EQ(Xor::defaultKey().size(), 208);
    const QString prepared = Xor::processKey(Xor::defaultKey());
    EXPECT_EQ(prepared.size(), 207);
    // Reversed key without the key's first four characters, then the 3-digit suffix.
    EXPECT_EQ(prepared.left(204), Xor::processData(Xor::defaultKey().mid(4)));
    for (QChar c : prepared.right(3))
        EXPECT_TRUE(c.isDigit());
}

TEST(Xor, RoundTripsAndStaysPlainAscii) {
    const QString longText = QString("{\"isalive\":\"true\"}\n").repeated(40); // > 207 units
    const QString texts[] = {
        "",
        "a",
        "plain ASCII with spaces, % signs and %u1234 look-alikes",
        QString::fromUtf8("Stra\u00dfe, caf\u00e9 \u00fc \u266f \u266d \u00e9t\u00e9 "
                          "\u20ac \U0001D11E"),
        longText,
        QString(QChar(0)) + "after a zero",
    };
    for (const QString& text : texts) {
        const QString scrambled = Xor::encryptData(text);
        EXPECT_TRUE(isPlainAscii(scrambled)) << scrambled.toStdString();
        EXPECT_EQ(Xor::decryptData(scrambled), text) << text.toStdString();
        const QString otherKey = Xor::encryptData(text, "short-key-text");
        EXPECT_EQ(Xor::decryptData(otherKey, "short-key-text"), text);
    }
    EXPECT_EQ(Xor::encryptData(""), "");
}

TEST(Xor, ReversedTextMeetsTheKeyFromItsStartAndReusesIt) {
    const QString key = "ABCDwxyz"; // prepared: "zyxw" + suffix
    const QString prepared = Xor::processKey(key);
    const QString text(prepared.size() + 3, QChar(u'Q'));
    const QString mixed = Xor::xorCmd(Xor::processData(text), prepared);
    ASSERT_EQ(mixed.size(), text.size());
    for (qsizetype i = 0; i < mixed.size(); ++i)
        EXPECT_EQ(mixed[i].unicode(), u'Q' ^ prepared[i % prepared.size()].unicode()) << i;
    EXPECT_EQ(Xor::encryptData(text, key), Xor::escape(mixed));
}

TEST(Xor, EscapeFollowsTheAnnexBTable) {
    const std::pair<QString, QString> cases[] = {
        {"AZaz09@*_+-./", "AZaz09@*_+-./"},
        {" ", "%20"},
        {"~!", "%7E%21"},
        {QString(QChar(0)), "%00"},
        {QString(QChar(0xFF)), "%FF"},
        {QString(QChar(0x100)), "%u0100"},
        {QString(QChar(0xABCD)), "%uABCD"},
    };
    for (const auto& [plain, escaped] : cases) {
        EXPECT_EQ(Xor::escape(plain), escaped);
        EXPECT_EQ(Xor::unescape(escaped), plain);
    }
}

TEST(Xor, UnescapeKeepsPercentSignsThatStartNoSequence) {
    const std::pair<QString, QString> cases[] = {
        {"100%", "100%"},
        {"%G1", "%G1"},
        {"%u12", "%u12"},
        {"%u12G4", "%u12G4"},
        {"%4", "%4"},
        {"%41%u0042", "AB"},
        {"%ab", QString(QChar(0xAB))},
        {"%u00e9", QString(QChar(0xE9))},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(Xor::unescape(input), output) << input.toStdString();
}
