#pragma once

// The window shell: services and one command handler are added to a builder,
// then run() opens the configured window and holds the main thread until it
// closes.

#include <vector>

#include "mirvane/shell/app_context.h"
#include "mirvane/shell/dispatcher.h"
#include "mirvane/shell/service.h"
#include "result.h"

namespace mirvane::shell {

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
