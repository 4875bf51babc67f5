#pragma once

#include <memory>
#include <optional>
#include <string>

#include "command_call.h"
#include "mirvane/shell/grants.h"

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

// A few grants of the shape the build generates: the main window's own page
// may call these service commands, and the opener has a scope of addresses.
inline Grants fixture_grants()
{
    const AllowEntry main_window{Origin::Local, {"main"}, {}};
    Grants grants;
    for (const char* name : {"plugin:dialog|message", "plugin:dialog|open", "plugin:opener|open_url",
                             "plugin:window|is_always_on_top", "plugin:window|title"})
        grants.allow_list[name] = {main_window};
    grants.global_scopes["opener"] = {
        {{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}}, {}};
    return grants;
}

}  // namespace mirvane::shell::test
