/*
 * Collects services and one command handler, then turns them into a running shell. Registration
 * has to come before run(), which copies the page scripts out of the services and builds the
 * dispatcher over them.
 */
#include "mirvane/shell/builder.h"

#include "mirvane/shell/dispatcher.h"
#include "page_scripts.h"
#include "platform.h"

namespace mirvane::shell {

// Until a handler is set, this one reports each command as unknown, so m_handler is callable from
// the start.
Builder::Builder() : m_handler([](CommandCall) { return false; }) {}

Result<void> Builder::register_service(Service service)
{
    for (const Service& known : m_services)
        if (known.name == service.name)
            return Error{"the service \"" + service.name + "\" is registered already"};
    m_services.push_back(std::move(service));
    return {};
}

void Builder::set_command_handler(CommandHandler handler)
{
    m_handler = std::move(handler);
}

Result<void> Builder::run(AppContext context)
{
    if (context.config.windows.empty())
        return Error{"the configuration lists no window"};
    // The bridge script goes first, followed by the services' scripts in order of registration.
    std::vector<std::string> scripts{std::string(kBridgeScript)};
    for (const Service& service : m_services)
        if (!service.page_script.empty())
            scripts.push_back(service.page_script);
    // The dispatcher keeps references to context, m_services and m_handler, so all three must stay
    // in place until run_windows returns.
    Dispatcher dispatcher(context, m_services, m_handler);
    return platform::run_windows(context, dispatcher, scripts);
}

}  // namespace mirvane::shell
