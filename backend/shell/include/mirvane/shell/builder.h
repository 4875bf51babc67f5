#pragma once

// The window shell: services and one command handler are added to a builder,
// then run() opens the configured window and holds the main thread until it
// closes.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_call.h"
#include "mirvane/shell/app_context.h"
#include "result.h"

namespace mirvane::shell {

// One call of a service's own command ("open" of "plugin:dialog|open").
// The answer may come later: dialogs answer when the user has chosen.
struct ServiceCall {
    std::string command;
    nlohmann::json args;
    const GlobalScope* scope = nullptr;  // the service's global scope, if it has one
    std::shared_ptr<AnswerChannel> answer;
};

using ServiceCommand = std::function<void(ServiceCall)>;
using ServiceCommands = std::map<std::string, ServiceCommand, std::less<>>;

struct Service {
    std::string name;
    std::string page_script;  // injected at document start; may be empty
    ServiceCommands commands;
};

// Refuses the names the shell keeps for itself.
Result<Service> build_service(std::string name, std::string page_script, ServiceCommands commands);

using CommandHandler = std::function<bool(CommandCall)>;

class Builder {
public:
    Builder();

    Result<void> register_service(Service service);
    void set_command_handler(CommandHandler handler);

    // Gives an error when the window or the web view cannot be made.
    Result<void> run(AppContext context);

private:
    std::vector<Service> m_services;
    CommandHandler m_handler;
};

}  // namespace mirvane::shell
