#pragma once

// The answer to one script message of the page.

#include <memory>
#include <string>
#include <string_view>

#include "command_call.h"
#include "gtk_shell.h"

namespace mirvane::shell::platform {

// WebKit's reply to one call: "1" or "0", then the JSON text. It is sent once;
// a call nobody answered says so when the last holder lets go.
class Reply {
public:
    Reply(WebKitScriptMessageReply* reply, JSCContext* context);
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply();

    void send(std::string_view text);
    // For an exception caught on its way out of the call.
    void fail(const char* what) noexcept;

private:
    WebKitScriptMessageReply* m_reply;
    JSCContext* m_context;
    bool m_answered = false;
};

class ReplyChannel final : public AnswerChannel {
public:
    explicit ReplyChannel(std::shared_ptr<Reply> reply) : m_reply(std::move(reply)) {}
    void resolve(std::string json_text) override;
    void reject(std::string json_text) override;

private:
    std::shared_ptr<Reply> m_reply;
};

}  // namespace mirvane::shell::platform
