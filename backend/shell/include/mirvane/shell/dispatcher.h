#pragma once

// Routes one checked call of the page to a service or to the command handler.

#include <memory>
#include <string>
#include <vector>

#include "command_call.h"
#include "mirvane/shell/builder.h"

namespace mirvane::shell {

class Dispatcher {
public:
    Dispatcher(const AppContext& context, const std::vector<Service>& services,
               CommandHandler& handler);

    // Answers the call exactly once, now or (for a dialog) later.
    void dispatch(std::string name, Payload payload, const CallSource& source,
                  std::unique_ptr<AnswerChannel> answer);

private:
    const AppContext& m_context;
    const std::vector<Service>& m_services;
    CommandHandler& m_handler;
};

// The JSON text of a rejection carrying this message; never throws, and
// bytes that are not UTF-8 show as U+FFFD.
std::string rejection_text(std::string_view message);

}  // namespace mirvane::shell
