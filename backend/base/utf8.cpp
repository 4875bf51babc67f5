/*
 * Checks and repairs UTF-8 on top of one decoder step, sequence_at, whose sign tells valid from
 * invalid and whose size tells how far to move. is_valid stops at the first negative step, while
 * to_text_lossy writes a replacement for it and goes on behind it.
 */
#include "utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mirvane::utf8 {

namespace {

// Length of the valid sequence starting at bytes[i], or the length of its
// maximal invalid subpart negated (at least one byte).
std::ptrdiff_t sequence_at(std::string_view bytes, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    std::uint8_t lead = byte(i);
    if (lead < 0x80)
        return 1;

    std::size_t need;
    std::uint8_t low = 0x80, high = 0xBF;  // bounds of the second byte
    // C0 and C1 could only start overlong forms, so they end in the last branch with stray
    // continuation bytes and F5 upwards.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        // E0 with a second byte below A0 would be overlong, and ED with one above 9F a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }

    std::size_t k = i + 1;
    for (std::size_t n = 0; n < need; ++n, ++k) {
        // The text ends inside the sequence: E2 82 at the end gives -2, hence one replacement for
        // both bytes.
        if (k >= bytes.size())
            return -static_cast<std::ptrdiff_t>(k - i);
        std::uint8_t b = byte(k);
        bool fits = n == 0 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!fits)
            return -static_cast<std::ptrdiff_t>(k - i);
    }
    return static_cast<std::ptrdiff_t>(need + 1);
}

}  // namespace

bool is_valid(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII runs dominate memo text; test eight bytes at a time.
        while (i + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            // A set top bit marks a byte outside ASCII; sequence_at then takes one character
            // before the next word is tried.
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        // The word loop may have used up the text, and sequence_at needs a byte at i.
        if (i >= bytes.size())
            break;
        std::ptrdiff_t n = sequence_at(bytes, i);
        if (n < 0)
            return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

std::string to_text_lossy(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 4);
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::ptrdiff_t n = sequence_at(bytes, i);
        if (n > 0) {
            out.append(bytes.substr(i, static_cast<std::size_t>(n)));
            i += static_cast<std::size_t>(n);
        } else {
            out.append("\xEF\xBF\xBD");
            i += static_cast<std::size_t>(-n);
        }
    }
    return out;
}

}  // namespace mirvane::utf8
