/*
 * Checks the rule that sorts directory entries into plain files and everything else from two
 * numbers, the attributes and the reparse tag, without touching the disk.
 */
#include "platform/entry_kind_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirvane::platform {
namespace {

// Wine lists links without reparse tags, so the test runs on the attributes
// and tags that Windows gives.
TEST(EntryKind, PlainFileFromTheListingsAttributes)
{
    struct Case {
        const char* label;
        std::uint32_t attributes;
        std::uint32_t tag;
        bool plain;
    };
    // Two bits decide: 0x10 marks a folder, and 0x20000000 in the tag marks a link, but only when
    // attribute 0x400 is set. So 0xA000000C with 0x400 is refused, while 0x80000013 lacks the bit
    // and stays a plain file. Hidden, system and read-only have no influence.
    const std::vector<Case> cases = {
        {"normal file", 0x80, 0, true},
        {"archive", 0x20, 0, true},
        {"hidden, system, read-only", 0x01 | 0x02 | 0x04 | 0x20, 0, true},
        {"folder", 0x10, 0, false},
        {"hidden folder", 0x10 | 0x02, 0, false},
        {"symbolic link to a file", 0x400 | 0x20, 0xA000000C, false},
        {"symbolic link to a folder", 0x400 | 0x10, 0xA000000C, false},
        {"junction", 0x400 | 0x10, 0xA0000003, false},
        {"app execution alias", 0x400, 0x8000001B, true},
        {"deduplicated file", 0x400 | 0x20, 0x80000013, true},
        {"cloud placeholder", 0x400 | 0x20 | 0x400000, 0x9000001A, true},
        {"tag without the reparse attribute", 0x20, 0x20000000, true},
        {"name surrogate bit alone", 0x400, 0x20000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(is_plain_file_entry(c.attributes, c.tag), c.plain);
    }
}

}  // namespace
}  // namespace mirvane::platform
