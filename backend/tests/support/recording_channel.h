#pragma once

// An answer channel that records what a call was answered.

#include <memory>
#include <optional>
#include <string>

#include "command_call.h"

namespace mirvane::test {

struct Answers {
    int count = 0;
    std::optional<std::string> resolved;  // the JSON text, when the last answer resolved
    std::optional<std::string> rejected;  // the JSON text, when the last answer rejected

    // The JSON text of the last answer, whichever it was.
    std::string json_text() const { return resolved ? *resolved : rejected.value_or(""); }
};

class RecordingChannel final : public AnswerChannel {
public:
    explicit RecordingChannel(std::shared_ptr<Answers> answers) : m_answers(std::move(answers)) {}
    void resolve(std::string json_text) override
    {
        ++m_answers->count;
        m_answers->resolved = std::move(json_text);
        m_answers->rejected.reset();
    }
    void reject(std::string json_text) override
    {
        ++m_answers->count;
        m_answers->rejected = std::move(json_text);
        m_answers->resolved.reset();
    }

private:
    std::shared_ptr<Answers> m_answers;
};

inline std::unique_ptr<AnswerChannel> recorder(std::shared_ptr<Answers> answers)
{
    return std::make_unique<RecordingChannel>(std::move(answers));
}

}  // namespace mirvane::test
