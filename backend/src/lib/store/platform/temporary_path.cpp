#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform.h"

namespace mirvane::platform {

namespace {

std::uint64_t fnv1a(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void append_hex(std::string& out, std::uint64_t value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4)
        out.push_back(kHex[(value >> shift) & 0xF]);
}

}  // namespace

std::string temporary_name_for(std::string_view name, unsigned attempt)
{
    // A fixed, short name per target: a leftover of a crash is found again,
    // the name fits any length limit, and it never ends in ".txt" or ".md".
    // Later attempts are not predictable, so nothing can be planted there.
    std::string temporary = ".mirvane-save-";
    append_hex(temporary, fnv1a(name));
    if (attempt > 0) {
        std::random_device random;
        temporary.push_back('-');
        append_hex(temporary, (std::uint64_t{random()} << 32) | random());
    }
    temporary.append(".tmp");
    return temporary;
}

std::string temporary_path_for(const std::string& path)
{
    return join_path(parent_folder(path), temporary_name_for(base_name(path)));
}

}  // namespace mirvane::platform
