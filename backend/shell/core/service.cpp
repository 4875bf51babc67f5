#include "mirvane/shell/service.h"

namespace mirvane::shell {

Result<Service> build_service(std::string name, std::string page_script, ServiceCommands commands)
{
    // "core" names the shell's own modules in the grants; "mirvane" is the bridge.
    if (name == "core" || name == "mirvane")
        return Error{"the service name \"" + name + "\" is reserved by the shell"};
    return Service{std::move(name), std::move(page_script), std::move(commands)};
}

}  // namespace mirvane::shell
