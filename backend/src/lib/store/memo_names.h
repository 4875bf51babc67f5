#pragma once

// The rules of memo file names: which names count as memos, how they sort,
// and which texts may become part of a name at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirvane {

// Ends in ".txt" or ".md", case exact.
bool is_memo_name(std::string_view name);

// A name that may only name an entry directly inside the folder: no path
// separator, no drive or stream colon, no NUL.
bool is_plain_name_part(std::string_view text);

// "%Y-%m-%d" shape in the first ten bytes; no calendar test.
bool has_date_prefix(std::string_view name);

// Newest first: descending by bytes, a longer name before its own prefix.
inline bool newer_name(std::string_view a, std::string_view b) { return a > b; }

// Gathers names into one buffer with a sort key each, so that sorting a large
// folder's names costs few allocations and mostly integer comparisons.
class NewestFirstNames {
public:
    void add(std::string_view name);
    // The names sorted by newer_name; the collection is empty afterwards.
    std::vector<std::string> take_sorted();

private:
    struct Key {
        std::uint64_t high;  // bytes 0..7, big-endian, zero-padded
        std::uint64_t low;   // bytes 8..15
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::string m_buffer;
    std::vector<Key> m_keys;
};

}  // namespace mirvane
