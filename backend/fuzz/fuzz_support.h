#pragma once

// Shared pieces of the fuzz targets: a failed check aborts with a message
// (libFuzzer then keeps the input); the answers are recorded as in the tests.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "recording_channel.h"

namespace mirvane::fuzz {

using test::Answers;
using test::recorder;

[[noreturn]] inline void fail(const char* check, std::string_view detail = {})
{
    std::fprintf(stderr, "fuzz check failed: %s\n%.*s\n", check, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

#define MIRVANE_FUZZ_CHECK(condition, detail) \
    do {                                      \
        if (!(condition))                     \
            ::mirvane::fuzz::fail(#condition, detail); \
    } while (false)

inline std::string_view text_of(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Cuts the text at the first line feed: the line, and the text after it.
inline std::string_view take_line(std::string_view& text)
{
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return line;
}

// The value of a JSON text that must be exactly one valid JSON text.
inline nlohmann::json must_parse(const std::string& json_text)
{
    nlohmann::json value = nlohmann::json::parse(json_text, nullptr, false);
    MIRVANE_FUZZ_CHECK(!value.is_discarded(), json_text);
    return value;
}

}  // namespace mirvane::fuzz
