// Number text as the app's files and undo texts hold it.
#include <gtest/gtest.h>

#include "engine/core/NumberText.h"

using namespace engine;

// Checks the conversions between numbers and text in both directions, mostly through tables of a
// value and its expected result. The two formatters and the two parsers are first tested apart.
// The last test then chains them, since text that is written, read and written again must not
// drift.
TEST(NumberText, FixedDecimalsRoundTheExactValueWithTiesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 120.5 and 0.125 are exact in binary, so they are true ties and move away from zero. 2.675 is
    // stored slightly below its decimal form and gives 2.67, while 0.0005 is stored slightly above
    // and gives 0.001. A result that rounds to zero loses its minus sign.
    for (const Case& c : std::initializer_list<Case>{
             {1.05946, 3, "1.059"},   {3.4, 0, "3"},        {120, 0, "120"},     {120.5, 0, "121"},
             {-120.5, 0, "-121"},     {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"}, {2.675, 2, "2.67"},
             {-0.001, 2, "0.00"},     {-0.0, 3, "0.000"},   {0.5, 1, "0.5"},     {-0.5, 3, "-0.500"},
             {1, 3, "1.000"},         {0.0005, 3, "0.001"}, {0.00049, 3, "0.000"}, {20000, 2, "20000.00"},
             {1e-300, 2, "0.00"},     {0.8f, 3, "0.800"},   {4999.5, 0, "5000"},  {2.5, 0, "3"},
         }) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    }
}

TEST(NumberText, GeneralFormatHasAtMostSevenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Digits past the seventh are rounded and then filled with zeros, never written as an
    // exponent: 12345678 becomes 12345680. 9.99999999 carries over to 10, without trailing zeros.
    for (const Case& c : std::initializer_list<Case>{
             {0, "0"},           {0.25, "0.25"},          {1.0f / 3.0f, "0.3333333"}, {2.0f / 3.0f, "0.6666667"},
             {0.5, "0.5"},       {0.75, "0.75"},          {120, "120"},               {-0.25, "-0.25"},
             {0.1f, "0.1"},      {9.99999999, "10"},      {1234567.8, "1234568"},     {12345678, "12345680"},
             {0.00001, "0.00001"}, {1.05946f, "1.05946"}, {-3, "-3"},
         }) {
        EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
    }
}

TEST(NumberText, ParsingAcceptsOnlyPlainDecimals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Negative zero compares equal to zero, so the "-0" row proves that the text is accepted but
    // not which sign the zero has.
    for (const Case& c : std::initializer_list<Case>{
             {"0.25", 0.25}, {"-1.5", -1.5}, {"120", 120}, {".5", 0.5}, {"5.", 5}, {"-0", 0},
             {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1e3", std::nullopt},
             {"nan", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt}, {"0x10", std::nullopt},
             {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1,5", std::nullopt},
             {"1.2.3", std::nullopt}, {"--1", std::nullopt},
         }) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseInt("15"), 15);
    EXPECT_EQ(ParseInt("-2"), -2);
    EXPECT_EQ(ParseInt("1.0"), std::nullopt);
    // Too large for a 32-bit int: refused, not wrapped or cut to the maximum.
    EXPECT_EQ(ParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(ParseInt(""), std::nullopt);
}

TEST(NumberText, WrittenTextReadsBackToTheSameText) {
    // The text has to be stable, not the double: 0.3333333 with three decimals becomes 0.333,
    // which reads back as a different number but prints as 0.333 again.
    for (double v : {0.3333333, 1.059, -0.5, 0.6666667, 24.3, 120.0}) {
        std::string g = FormatGeneral(v);
        EXPECT_EQ(FormatGeneral(*ParseDecimal(g)), g);
        std::string f = FormatFixed(v, 3);
        EXPECT_EQ(FormatFixed(*ParseDecimal(f), 3), f);
    }
}
