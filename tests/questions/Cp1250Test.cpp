// The Windows-1250 table against the C library's own, and the conversions both ways.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "Cp1250.h"

namespace tarnel {
namespace {

// glibc's conversion of one byte, or nullopt where it leaves the byte unassigned.
std::optional<std::string> GlibcCp1250ToUtf8(unsigned char byte) {
    const iconv_t converter = ::iconv_open("UTF-8", "CP1250");
    // iconv_open signals failure with (iconv_t)-1, not null. The added failure is needed because
    // the nullopt returned next would otherwise pass for an unassigned byte.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "glibc does not know CP1250";
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    // iconv moves the pointers forward and counts the remaining bytes down, so it gets separate
    // pointers and counters and the arrays stay reachable from their start.
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const bool converted =
        ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(converter);
    if (!converted) {
        return std::nullopt;
    }
    // What iconv wrote is the buffer size less what is left: byte 0x80, the euro sign, takes three
    // bytes in UTF-8, so outLeft is 5 and 8 - 5 = 3.
    return std::string(out, sizeof out - outLeft);
}

TEST(Cp1250Test, UpperHalfAgreesWithGlibcAndKeepsItsUnassignedBytes) {
    const std::string unassigned = "\x81\x83\x88\x90\x98";
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        const std::optional<std::string> expected = GlibcCp1250ToUtf8(byte);
        if (expected) {
            EXPECT_EQ(Cp1250ToUtf8(single), *expected) << "byte " << byte;
        } else {
            EXPECT_NE(unassigned.find(static_cast<char>(byte)), std::string::npos)
                << "byte " << byte;
            // A byte glibc leaves unassigned must map to the code point of the same value, 0x81 to
            // U+0081, so that it can still be converted back.
            EXPECT_EQ(Cp1250ToCodePoint(static_cast<unsigned char>(byte)),
                      static_cast<char32_t>(byte));
        }
    }
}

TEST(Cp1250Test, EveryByteSurvivesTheRoundTripThroughUtf8) {
    // The string begins with a NUL byte, so both conversions have to go by its length and not stop
    // at a terminator.
    std::string everyByte;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(everyByte)), everyByte);
}

struct TUtf8Case {
    const char* name;
    std::string utf8;
    std::string cp1250;
};

void PrintTo(const TUtf8Case& row, std::ostream* out) {
    *out << row.name;
}

class Utf8ToCp1250Test : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8ToCp1250Test, Converts) {
    EXPECT_EQ(Utf8ToCp1250(GetParam().utf8), GetParam().cp1250);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCp1250Test,
    ::testing::Values(
        TUtf8Case{"Ascii", "q0001.txt", "q0001.txt"},
        TUtf8Case{"CzechLetters", "Příliš žluťoučký kůň úpěl ďábelské ódy",
                  "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                  "belsk\xE9 \xF3"
                  "dy"},
        TUtf8Case{"CapitalsAndPunctuation", "ŠŤŽ „€“ –", "\x8A\x8D\x8E \x84\x80\x93 \x96"},
        TUtf8Case{"OutsideTheCodePage", "a日本z😀", "a??z?"},
        TUtf8Case{"TruncatedSequence", std::string("a\xC5", 2), "a?"},
        TUtf8Case{"StrayContinuationByte", "a\x80z", "a?z"},
        TUtf8Case{"OverlongEncoding", "\xC0\xAF", "?"},
        TUtf8Case{"EncodedSurrogate", "\xED\xA0\x80", "?"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnel
