/*
 * Checks the service answer codec with no network. It covers marker search, splitting a '$'-framed
 * record on a separator, gathering several '*'-ended records, reading the trailing number,
 * locale-independent reals, and the three ways request fields are written. In ReadRecord results,
 * index 1 is the first field.
 */
#include "online/service_codec.h"

#include <clocale>

#include <gtest/gtest.h>

namespace {

using namespace servicecodec;

TEST(ServiceCodec, MarkersAreFoundAnywhere) {
    EXPECT_TRUE(HasMarker("$Moscow Russia$ but no", "no"));
    EXPECT_TRUE(HasMarker("xxnoxx", "no"));
    EXPECT_FALSE(HasMarker("$Moscow$", "no"));
    EXPECT_FALSE(HasMarker("n", "no"));
}

// Token 0 is empty and the fields start at 1. Without a closing '$', the record ends one character
// before the answer does, so "!" is dropped.
TEST(ServiceCodec, ReadRecordCountsTokensFromZero) {
    const auto t = ReadRecord("$first second$", '$', ' ');
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 3u);
    EXPECT_EQ((*t)[0], "");
    EXPECT_EQ((*t)[1], "first");
    EXPECT_EQ((*t)[2], "second");
    // Without a terminator the record stops before the answer's last character.
    const auto u = ReadRecord("xx$a b!", '$', ' ');
    ASSERT_TRUE(u);
    EXPECT_EQ((*u)[2], "b");
    // An empty field keeps the following fields in place.
    const auto v = ReadRecord("$a  c$", '$', ' ');
    EXPECT_EQ((*v)[2], "");
    EXPECT_EQ((*v)[3], "c");
    EXPECT_FALSE(ReadRecord("no record", '$', ' '));
    const auto page = ReadRecord("$Ann~Lee~hi there$", '$', '~');
    EXPECT_EQ((*page)[3], "hi there");
}

// Reading stops at the given maximum of 10 even when 12 records are present, and earlier when the
// answer runs out.
TEST(ServiceCodec, ReadRecordsStopsAtTenAndAtStars) {
    std::string answer;
    for (int i = 1; i <= 12; ++i) {
        answer += "$" + std::to_string(i) + " x*";
    }
    const auto records = ReadRecords(answer, 10);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[9][1], "10");
    EXPECT_EQ(ReadRecords("$1 a*$2 b*$3 c*", 10).size(), 3u);
}

// Reads the digits after the last '$' up to a non-digit. Digits running to the end lose their last
// one, so "$5" gives nothing. No '$', or no digit right after it, also gives nothing.
TEST(ServiceCodec, ReadLastNumber) {
    struct Case {
        const char* answer;
        std::optional<long long> number;
    };
    const Case cases[] = {
        {"$12abc$345xyz", 345},
        {"$17#", 17},
        {"$123", 12},     // the digits run to the end: the last one is not taken
        {"$", std::nullopt},
        {"17", std::nullopt},
        {"$x5", std::nullopt},
        {"$5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLastNumber(c.answer), c.number) << c.answer;
    }
}

// ParseReal accepts '.' or ',' and gives 0 for empty or junk text. FormatReal writes the shortest
// decimal with a '.' point, so 0.000001 becomes "0" but 0.00002 stays. The numeric locale is saved
// and restored.
TEST(ServiceCodec, RealsWithPointOrCommaWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");   // may be missing; then C stays
    EXPECT_DOUBLE_EQ(ParseReal("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(ParseReal("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(ParseReal("-49.9"), -49.9);
    EXPECT_DOUBLE_EQ(ParseReal(""), 0);
    EXPECT_DOUBLE_EQ(ParseReal("junk"), 0);
    EXPECT_EQ(FormatReal(0.000001), "0");
    EXPECT_EQ(FormatReal(12.5), "12.5");
    EXPECT_EQ(FormatReal(3), "3");
    EXPECT_EQ(FormatReal(2.0 / 20 + (2 * (-49.9 - 0.1) + 100 + 30) / 2), "15.1");
    EXPECT_EQ(FormatReal((0.0 - 100) / 2 + 2.0 / 20), "-49.9");
    EXPECT_EQ(FormatReal(0.00002), "0.00002");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// PostFieldList percent-encodes spaces and high bytes as well. PostFormText encodes only '&', '=',
// '%', '+' and control characters. JoinFieldLines keeps raw values joined by "\n\r", and
// SplitFieldLines restores the fields exactly.
TEST(ServiceCodec, RequestShapes) {
    const FieldList fields{{"nick", "Ann Lee"}, {"pw", "a&b=c"}, {"city", "\xCC\xEE\xF1"}};
    EXPECT_EQ(PostFieldList(fields).Body, "nick=Ann%20Lee&pw=a%26b%3Dc&city=%CC%EE%F1");
    // Text posts keep spaces and Cyrillic bytes as they are, but a value's
    // own "&", "=", "%" and "+" can no longer cut it or change it.
    EXPECT_EQ(PostFormText(fields).Body, "nick=Ann Lee&pw=a%26b%3Dc&city=\xCC\xEE\xF1");
    EXPECT_EQ(PostFormText({{"about", "50% + 1\n"}}).Body, "about=50%25 %2B 1%0A");
    const std::string lines = JoinFieldLines(fields);
    EXPECT_EQ(lines, "nick=Ann Lee\n\rpw=a&b=c\n\rcity=\xCC\xEE\xF1");
    EXPECT_EQ(SplitFieldLines(lines), fields);
}

}  // namespace
