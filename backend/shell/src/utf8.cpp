/*
 * Turns arbitrary bytes into well-formed UTF-8, keeping valid sequences and putting U+FFFD in
 * place of each broken part.
 */
#include "utf8.h"

namespace mirvane::shell {

namespace {

// The byte count of a valid sequence at i, or of the maximal ill-formed
// subpart there (replaced by one U+FFFD, as Unicode recommends), and which.
struct Span {
    std::size_t length;
    bool valid;
};

Span sequence_at(std::string_view s, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80)
        return {1, true};
    std::size_t need;
    unsigned char low = 0x80, high = 0xbf;
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        need = 2;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        // The first byte narrows the range of the second: after e0 and f0 this shuts out overlong
        // forms, after ed surrogates, and after f4 values above U+10FFFF.
        need = 3;
        low = b0 == 0xe0 ? 0xa0 : 0x80;
        high = b0 == 0xed ? 0x9f : 0xbf;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        need = 4;
        low = b0 == 0xf0 ? 0x90 : 0x80;
        high = b0 == 0xf4 ? 0x8f : 0xbf;
    } else {
        return {1, false};
    }
    // For e2 82 41 the third byte fails at k = 2, so the span is two bytes long and 41 is read
    // afresh as a letter.
    for (std::size_t k = 1; k < need; ++k) {
        if (i + k >= s.size())
            return {k, false};
        unsigned char b = byte(i + k);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xbf))
            return {k, false};
    }
    return {need, true};
}

}  // namespace

std::string to_valid_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        Span span = sequence_at(bytes, i);
        if (span.valid)
            out.append(bytes.substr(i, span.length));
        else
            out += "\xef\xbf\xbd";
        // length is at least 1 even for a broken part, so the loop always moves on.
        i += span.length;
    }
    return out;
}

}  // namespace mirvane::shell
