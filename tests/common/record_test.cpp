/*
 * Checks the rec readers, which turn parsed JSON values into plain types and answer with a
 * fallback when the kind is wrong, and the text layout of rec::dump. The to_ readers take the
 * value itself, while the get_ readers first look up a member by name and must cope with a value
 * that has no members.
 */
#include "common/record.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

Record parse(const char* text) { return Record::parse(text); }

struct IntCase {
    const char* json;
    qint64 fallback;
    qint64 expected;
};

TEST(RecordReaders, WholeNumbersFromHostileValues) {
    // Values beyond 64 bits stop at the nearest limit. Those rows use 0 as fallback, so a limit in
    // the result cannot be mistaken for it. 18446744073709551615 fits an unsigned 64-bit number
    // and would become -1 if it were simply cast to signed.
    const IntCase cases[] = {
        {"12", -1, 12},
        {"-7", -1, -7},
        {"2.9", -1, 2},  // cut toward zero
        {"-2.9", -1, -2},
        {"null", -1, -1},
        {"\"12\"", -1, -1},  // a string is no number
        {"true", -1, -1},
        {"[1]", -1, -1},
        {"{\"a\":1}", -1, -1},
        {"1e300", 0, std::numeric_limits<qint64>::max()},
        {"-1e300", 0, std::numeric_limits<qint64>::min()},
        {"18446744073709551615", 0, std::numeric_limits<qint64>::max()},
        {"9223372036854775807", 0, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", 0, std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rec::to_int(parse(c.json), c.fallback), c.expected) << c.json;
    }
}

TEST(RecordReaders, OtherKindsFallBackOnWrongTypes) {
    EXPECT_DOUBLE_EQ(rec::to_real(parse("3"), -1), 3.0);
    EXPECT_DOUBLE_EQ(rec::to_real(parse("3.5"), -1), 3.5);
    EXPECT_DOUBLE_EQ(rec::to_real(parse("\"3.5\""), -1), -1);
    EXPECT_DOUBLE_EQ(rec::to_real(parse("false"), -1), -1);
    EXPECT_EQ(rec::to_text(parse("\"避难所\"")), QStringLiteral("避难所"));
    EXPECT_EQ(rec::to_text(parse("5"), QStringLiteral("fb")), QStringLiteral("fb"));
    EXPECT_TRUE(rec::to_flag(parse("true")));
    EXPECT_TRUE(rec::to_flag(parse("1"), true));  // a number is no flag
    EXPECT_FALSE(rec::to_flag(parse("1"), false));
    // A wrong kind still yields a container of the kind asked for, so callers can go on reading
    // from it without a check.
    EXPECT_TRUE(rec::to_record(parse("[1,2]")).is_object());
    EXPECT_TRUE(rec::to_list(parse("{\"a\":[]}")).is_array());
}

TEST(RecordReaders, MemberReadersNeverThrowOnNonObjects) {
    // The last value does have a member "a", but it is an object, so there the readers must fall
    // back on its type rather than on its absence.
    const Record values[] = {parse("null"), parse("[1,2,3]"), parse("\"x\""), parse("7"),
                             parse("{\"a\":{\"b\":[null,{}]}}")};
    for (const auto& v : values) {
        EXPECT_EQ(rec::get_int(v, "a", 4), 4);
        EXPECT_DOUBLE_EQ(rec::get_real(v, "missing", 1.5), 1.5);
        EXPECT_EQ(rec::get_text(v, "a", QStringLiteral("t")), QStringLiteral("t"));
        EXPECT_FALSE(rec::get_flag(v, "a"));
        EXPECT_TRUE(rec::get_list(v, "a").is_array());
        EXPECT_TRUE(rec::get_string_list(v, "a").isEmpty());
    }
    const Record nested = parse("{\"a\":{\"b\":2}}");
    EXPECT_EQ(rec::get_int(rec::get_record(nested, "a"), "b"), 2);
}

TEST(RecordReaders, StringListsSkipNonStrings) {
    const Record r = parse(R"({"ids":["lin",3,null,"chen",["x"]]})");
    // The number, the null and the nested list are dropped without leaving blanks, and the
    // remaining strings keep their order.
    EXPECT_EQ(rec::get_string_list(r, "ids"), (QStringList{"lin", "chen"}));
    EXPECT_EQ(rec::from_string_list({"a", "b"}), parse(R"(["a","b"])"));
}

TEST(RecordReaders, WholeNumberTest) {
    EXPECT_TRUE(rec::is_whole_number(parse("3")));
    // The test is on the value, not on how it was written: 3.0 has a fraction part in the text but
    // counts as whole.
    EXPECT_TRUE(rec::is_whole_number(parse("3.0")));
    EXPECT_FALSE(rec::is_whole_number(parse("3.5")));
    EXPECT_FALSE(rec::is_whole_number(parse("true")));
    EXPECT_FALSE(rec::is_number(parse("true")));
}

TEST(RecordDump, TabIndentedAndOrderKept) {
    Record r = Record::object();
    // zeta goes in before alpha, so an output with sorted keys would fail.
    r["zeta"] = 1;
    r["alpha"] = Record::array({1});
    EXPECT_EQ(rec::dump(r), QStringLiteral("{\n\t\"zeta\": 1,\n\t\"alpha\": [\n\t\t1\n\t]\n}"));
}

}  // namespace
