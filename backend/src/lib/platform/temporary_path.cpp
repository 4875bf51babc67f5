#include <cstdint>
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

}  // namespace

std::string temporary_path_for(const std::string& path)
{
    // A fixed, short name per target: a leftover of a crash is reused, the
    // name fits any length limit, and it never ends in ".txt" or ".md".
    static constexpr char hex[] = "0123456789abcdef";
    std::uint64_t hash = fnv1a(base_name(path));
    std::string name = ".mirvane-save-";
    for (int shift = 60; shift >= 0; shift -= 4)
        name.push_back(hex[(hash >> shift) & 0xF]);
    name.append(".tmp");
    return join_path(parent_folder(path), name);
}

}  // namespace mirvane::platform
