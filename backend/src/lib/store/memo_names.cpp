#include "memo_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mirvane {

bool is_memo_name(std::string_view name)
{
    return name.ends_with(".txt") || name.ends_with(".md");
}

bool is_plain_name_part(std::string_view text)
{
    return text.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

namespace {

std::uint64_t big_endian_at(std::string_view name, std::size_t from)
{
    unsigned char bytes[8] = {};
    if (from < name.size())
        std::memcpy(bytes, name.data() + from, std::min<std::size_t>(8, name.size() - from));
    std::uint64_t value = 0;
    for (unsigned char b : bytes)
        value = (value << 8) | b;
    return value;
}

}  // namespace

// Padding with zero bytes keeps the byte order: no name holds a zero byte,
// so a name sorts after its own prefix, as newer_name wants.
void NewestFirstNames::add(std::string_view name)
{
    m_keys.push_back({big_endian_at(name, 0), big_endian_at(name, 8), static_cast<std::uint32_t>(m_buffer.size()),
                      static_cast<std::uint32_t>(name.size())});
    m_buffer.append(name);
}

std::vector<std::string> NewestFirstNames::take_sorted()
{
    auto text = [&](const Key& key) { return std::string_view(m_buffer).substr(key.offset, key.size); };
    // Equal names are equal texts, so the order among them cannot show.
    std::sort(m_keys.begin(), m_keys.end(), [&](const Key& a, const Key& b) {
        if (a.high != b.high)
            return a.high > b.high;
        if (a.low != b.low)
            return a.low > b.low;
        return newer_name(text(a), text(b));
    });
    std::vector<std::string> sorted;
    sorted.reserve(m_keys.size());
    for (const auto& key : m_keys)
        sorted.emplace_back(text(key));
    m_keys.clear();
    m_buffer.clear();
    return sorted;
}

bool has_date_prefix(std::string_view name)
{
    if (name.size() < 10)
        return false;
    for (std::size_t i = 0; i < 10; ++i) {
        char c = name[i];
        bool ok = (i == 4 || i == 7) ? c == '-' : (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace mirvane
