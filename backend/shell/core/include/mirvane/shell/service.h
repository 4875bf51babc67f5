#pragma once

// A service of the shell: commands of its own that the page calls as
// "plugin:<service>|<command>", and a script it puts into the page.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "command_call.h"
#include "mirvane/shell/grants.h"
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

}  // namespace mirvane::shell
