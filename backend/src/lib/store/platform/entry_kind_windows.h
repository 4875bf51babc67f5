#pragma once

// The plain-file test on the attributes that a Windows folder listing gives
// with each entry, so no further call is made per entry.

#include <cstdint>

namespace mirvane::platform {

inline constexpr std::uint32_t kAttributeDirectory = 0x10;       // FILE_ATTRIBUTE_DIRECTORY
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT
// Set in the tags of reparse points that stand for another name: symbolic
// links, junctions. Other reparse points (deduplicated or cloud files) are
// files in their own right.
inline constexpr std::uint32_t kReparseTagNameSurrogate = 0x20000000;

// The tag counts only when the entry is a reparse point; the listing leaves
// it undefined otherwise.
constexpr bool is_plain_file_entry(std::uint32_t attributes, std::uint32_t reparse_tag)
{
    if (attributes & kAttributeDirectory)
        return false;
    return !((attributes & kAttributeReparsePoint) && (reparse_tag & kReparseTagNameSurrogate));
}

}  // namespace mirvane::platform
