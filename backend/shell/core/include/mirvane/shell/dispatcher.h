#pragma once

// Routes one checked call of the page to a service or to the command handler.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command_call.h"
#include "mirvane/shell/app_context.h"
#include "mirvane/shell/grants.h"
#include "mirvane/shell/service.h"

namespace mirvane::shell {

// The application's own commands: gives false, answering nothing, for a name
// it does not know.
using CommandHandler = std::function<bool(CommandCall)>;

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
