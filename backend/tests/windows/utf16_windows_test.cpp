/*
 * Checks the conversions between UTF-16 names and bytes on hand-made units, without any file. One
 * table drives two of the tests: the lossy form is for display, and the WTF-8 form must lead back
 * to the same units. The remaining tests show that the lossy form cannot do this, and how invalid
 * bytes are replaced.
 */
#include "platform/utf16_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirvane::platform {
namespace {

// Wine cannot create names with unpaired surrogates, so the conversions are
// tested on constructed units.
struct Case {
    const char* label;
    std::wstring units;
    std::string lossy;  // the entry name as text
    std::string wtf8;   // the native form that opens the entry
};

const std::vector<Case>& cases()
{
    // D83D DCDD is a pair and becomes the four bytes of U+1F4DD, while a lone D800 is encoded by
    // itself as ED A0 80. In D800 D801 DC37 only the last two join, so the first is the one
    // replaced.
    static const std::vector<Case> table = {
        {"ascii", L"2024-05-01.txt", "2024-05-01.txt", "2024-05-01.txt"},
        {"japanese", L"\u65e5\u8a18.md", "\xE6\x97\xA5\xE8\xA8\x98.md", "\xE6\x97\xA5\xE8\xA8\x98.md"},
        {"pair", std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDCDD)}, "a\xF0\x9F\x93\x9D", "a\xF0\x9F\x93\x9D"},
        {"lone high", std::wstring{L'a', wchar_t(0xD800), L'.'}, "a\xEF\xBF\xBD.", "a\xED\xA0\x80."},
        {"lone low", std::wstring{wchar_t(0xDC00), L'x'}, "\xEF\xBF\xBDx", "\xED\xB0\x80x"},
        {"high at end", std::wstring{L'x', wchar_t(0xDBFF)}, "x\xEF\xBF\xBD", "x\xED\xAF\xBF"},
        {"two highs then low", std::wstring{wchar_t(0xD800), wchar_t(0xD801), wchar_t(0xDC37)},
         "\xEF\xBF\xBD\xF0\x90\x90\xB7", "\xED\xA0\x80\xF0\x90\x90\xB7"},
        {"low before high", std::wstring{wchar_t(0xDC00), wchar_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD",
         "\xED\xB0\x80\xED\xA0\x80"},
        {"nothing", L"", "", ""},
    };
    return table;
}

TEST(Utf16Names, DisplayTextReplacesEachUnpairedSurrogate)
{
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(utf8_from_utf16_lossy(c.units), c.lossy);
    }
}

TEST(Utf16Names, NativeFormConvertsBackToTheSameUnits)
{
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(wtf8_from_utf16(c.units), c.wtf8);
        // The way back is what opening an entry relies on: a single changed unit would name
        // another file.
        EXPECT_EQ(utf16_from_wtf8(c.wtf8), c.units);
    }
}

TEST(Utf16Names, ReplacedNameNoLongerNamesTheEntry)
{
    std::wstring units{L'a', wchar_t(0xD800), L'.', L't', L'x', L't'};
    // U+FFFD takes the place of D800, and nothing in the text tells which unit stood there.
    EXPECT_NE(utf16_from_wtf8(utf8_from_utf16_lossy(units)), units);
}

TEST(Utf16Names, BytesThatAreNotWtf8BecomeOneReplacementEach)
{
    struct Bytes {
        std::string in;
        std::wstring out;
    };
    // A cut sequence gets one mark for all its bytes, so E6 97 gives one, but C0 AF gives two
    // because C0 cannot start a character. The last literal is split so that the escape does not
    // take in the "a".
    const std::vector<Bytes> table = {
        {"a\x80z", L"a\uFFFDz"},
        {"\xC0\xAF", L"\uFFFD\uFFFD"},          // overlong
        {"\xE6\x97", L"\uFFFD"},                 // cut short
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE6\x97" "a", L"\uFFFDa"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(utf16_from_wtf8(c.in), c.out);
    }
}

}  // namespace
}  // namespace mirvane::platform
