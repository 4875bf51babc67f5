#pragma once

#include <memory>
#include <optional>
#include <string>

#include "command_call.h"

namespace mirvane::shell::test {

// Records the one answer a call gets.
struct Answer {
    std::optional<std::string> resolved;
    std::optional<std::string> rejected;
    int count = 0;
};

class RecordingChannel final : public AnswerChannel {
public:
    explicit RecordingChannel(std::shared_ptr<Answer> answer) : m_answer(std::move(answer)) {}
    void resolve(std::string text) override
    {
        m_answer->resolved = std::move(text);
        ++m_answer->count;
    }
    void reject(std::string text) override
    {
        m_answer->rejected = std::move(text);
        ++m_answer->count;
    }

private:
    std::shared_ptr<Answer> m_answer;
};

inline std::unique_ptr<AnswerChannel> recorder(std::shared_ptr<Answer> answer)
{
    return std::make_unique<RecordingChannel>(std::move(answer));
}

}  // namespace mirvane::shell::test
