#pragma once

// Shared pieces of the fuzz targets: a failed check aborts with a message
// (libFuzzer then keeps the input), and a channel that records the answers.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "command_call.h"

namespace mirvane::fuzz {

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

struct Answers {
    int count = 0;
    bool resolved = false;
    std::string json_text;
};

class RecordingChannel final : public AnswerChannel {
public:
    explicit RecordingChannel(std::shared_ptr<Answers> answers) : m_answers(std::move(answers)) {}
    void resolve(std::string json_text) override { record(true, std::move(json_text)); }
    void reject(std::string json_text) override { record(false, std::move(json_text)); }

private:
    void record(bool resolved, std::string json_text)
    {
        ++m_answers->count;
        m_answers->resolved = resolved;
        m_answers->json_text = std::move(json_text);
    }
    std::shared_ptr<Answers> m_answers;
};

// The value of a JSON text that must be exactly one valid JSON text.
inline nlohmann::json must_parse(const std::string& json_text)
{
    nlohmann::json value = nlohmann::json::parse(json_text, nullptr, false);
    MIRVANE_FUZZ_CHECK(!value.is_discarded(), json_text);
    return value;
}

}  // namespace mirvane::fuzz
