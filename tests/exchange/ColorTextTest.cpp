/*
 * Checks ColorText's reading of color text into a 32-bit value and its writing of a value back to
 * the standard text form.
 */
#include "exchange/ColorText.h"

#include <gtest/gtest.h>

// Names start with cl and match case-insensitively, $ takes up to eight hex digits, and plain
// decimal is accepted. Values are in blue-green-red order, so clRed is 0x0000FF.
TEST(ColorText, ReadsNamesHexAndNumbers) {
    struct {
        const char* text;
        bool ok;
        quint32 color;
    } const cases[] = {
        {"clRed", true, 0x0000FF},       {"clwhite", true, 0xFFFFFF},
        {"clMedGray", true, 0xA4A0A0},   {"$00A0B0C1", true, 0x00A0B0C1},
        {"$FF", true, 0xFF},             {"255", true, 255},
        {" clBlue ", true, 0xFF0000},    {"", false, 0},
        {"clBtnFace", false, 0},         {"$FF000000", false, 0},
        {"$", false, 0},                 {"$123456789", false, 0},
        {"red", false, 0},               {"-1", false, 0},
        {"$GG", false, 0},
    };
    for (const auto& c : cases) {
        quint32 color = 0xDEADBEEF;
        EXPECT_EQ(ColorText::ToColor(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
}

// Reading and then writing gives the name whenever the value has one, so $000000FF comes back as
// clRed.
TEST(ColorText, WritingWhatWasReadGivesTheStandardForm) {
    for (const char* text : {"clWhite", "clMoneyGreen", "$00102030", "clBlack"}) {
        quint32 color = 0;
        ASSERT_TRUE(ColorText::ToColor(text, color)) << text;
        EXPECT_EQ(ColorText::FromColor(color), text);
    }
    quint32 color = 0;
    ASSERT_TRUE(ColorText::ToColor("$000000FF", color));
    EXPECT_EQ(ColorText::FromColor(color), "clRed");
}
