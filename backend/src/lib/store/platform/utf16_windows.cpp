/*
 * Converts between UTF-16 units and bytes in both directions. Going to bytes, each_code_point
 * joins surrogate pairs and hands each result to a sink, which encodes it with append_code_point;
 * the two public functions differ only in what their sink does with a lone surrogate. Going back,
 * utf16_from_wtf8 checks and decodes the bytes itself and splits large code points through
 * append_unit. No input makes a conversion fail: what cannot be decoded becomes U+FFFD.
 */
#include "utf16_windows.h"

#include <cstdint>

namespace mirvane::platform {

namespace {

static_assert(sizeof(wchar_t) == 2, "Windows names are UTF-16");

constexpr char32_t kReplacement = 0xFFFD;

bool is_high(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Does not check for surrogates: U+D800 comes out as ED A0 80, which the WTF-8 form relies on and
// the lossy form must prevent beforehand.
void append_code_point(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Walks the units, giving each code point; an unpaired surrogate is given
// as itself for the caller to keep or replace.
template <typename Sink>
void each_code_point(std::wstring_view units, Sink sink)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = static_cast<std::uint16_t>(units[i]);
        if (is_high(u) && i + 1 < units.size()) {
            char32_t next = static_cast<std::uint16_t>(units[i + 1]);
            if (is_low(next)) {
                // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i
                // skips the low half, which would otherwise be given again on its own.
                sink(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        sink(u);
    }
}

void append_unit(std::wstring& out, char32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<wchar_t>(c));
    } else {
        // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose upper ten bits give D83D
        // and lower ten DE00.
        c -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

std::string utf8_from_utf16_lossy(std::wstring_view units)
{
    std::string out;
    out.reserve(units.size());
    // Pairs are already joined here, so a surrogate that reaches the sink is a lone one.
    each_code_point(units, [&](char32_t c) { append_code_point(out, is_high(c) || is_low(c) ? kReplacement : c); });
    return out;
}

std::string wtf8_from_utf16(std::wstring_view units)
{
    std::string out;
    out.reserve(units.size());
    each_code_point(units, [&](char32_t c) { append_code_point(out, c); });
    return out;
}

std::wstring utf16_from_wtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        std::size_t need;
        char32_t c;
        // The narrowed bounds refuse overlong forms after E0 and F0, and values above U+10FFFF
        // after F4. ED is deliberately not narrowed, unlike in strict UTF-8, so that encoded
        // surrogates come back as their units.
        std::uint8_t low = 0x80, high = 0xBF;  // bounds of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            c = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            c = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        std::size_t k = i + 1;
        bool complete = true;
        for (std::size_t n = 0; n < need; ++n, ++k) {
            std::uint8_t b = k < bytes.size() ? byte(k) : 0;
            bool fits = k < bytes.size() && (n == 0 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF));
            if (!fits) {
                complete = false;
                break;
            }
            c = (c << 6) | (b & 0x3F);
        }
        // A maximal invalid subpart becomes one U+FFFD, as in the UTF-8 decoder.
        append_unit(out, complete ? c : kReplacement);
        // k stands on the first byte that did not fit, which is read again as a new lead: E2 82 41
        // gives U+FFFD and then "A". It is at least i + 1, so the loop always advances.
        i = k;
    }
    return out;
}

}  // namespace mirvane::platform
