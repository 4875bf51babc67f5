/*
 * Routes one call to its handler after the grants are checked. A refused call is rejected at once,
 * an own command goes to the handler given at construction, and a service command is looked up by
 * service and then by name. A call that reaches no handler is rejected here; otherwise answering
 * is left to the handler. Rejections are passed on as JSON text.
 */
#include "mirvane/shell/dispatcher.h"

#include <algorithm>

#include "invalid_args.h"
#include "json_text.h"
#include "mirvane/shell/grants.h"

namespace mirvane::shell {

namespace {

// Lets the call own a channel while dispatch keeps hold of the same target; otherwise the channel
// would be gone with the moved call when the handler returns false.
class SharedChannel final : public AnswerChannel {
public:
    explicit SharedChannel(std::shared_ptr<AnswerChannel> target) : m_target(std::move(target)) {}
    void resolve(std::string text) override { m_target->resolve(std::move(text)); }
    void reject(std::string text) override { m_target->reject(std::move(text)); }

private:
    std::shared_ptr<AnswerChannel> m_target;
};

}  // namespace

std::string rejection_text(std::string_view message)
{
    return json_string(message);
}

Dispatcher::Dispatcher(const AppContext& context, const std::vector<Service>& services,
                       CommandHandler& handler)
    : m_context(context), m_services(services), m_handler(handler)
{
}

void Dispatcher::dispatch(std::string name, Payload payload, const CallSource& source,
                          std::unique_ptr<AnswerChannel> answer)
{
    Verdict verdict = check_call(m_context.grants, name, source);
    if (verdict.route == Route::Refused) {
        // The verdict's text is already JSON; rejection_text would quote it a second time.
        answer->reject(verdict.rejection);
        return;
    }

    if (verdict.route == Route::Router) {
        // The handler consumes the call; for a name it does not know it gives
        // false and answers nothing, so the channel stays here to say so.
        std::shared_ptr<AnswerChannel> channel(std::move(answer));
        CommandCall call{name, std::move(payload), AppHandle{m_context.config.identifier},
                         std::make_unique<SharedChannel>(channel)};
        if (!m_handler(std::move(call)))
            channel->reject(rejection_text("Command " + name + " not found"));
        return;
    }

    // "plugin:<service>|<command>"
    std::string_view rest = std::string_view(name).substr(7);
    // "plugin:files|read" leaves "files|read" after the 7 characters of "plugin:", so bar is 5,
    // the service "files" and the command "read". Without a bar the command is empty and the call
    // is rejected below. The views point into name, which must outlive them.
    std::size_t bar = rest.find('|');
    std::string_view service_name = rest.substr(0, bar);
    std::string_view command = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    auto service = std::find_if(m_services.begin(), m_services.end(),
                                [&](const Service& s) { return s.name == service_name; });
    if (service == m_services.end() || bar == std::string_view::npos) {
        answer->reject(rejection_text("Command " + name + " is not served by this shell"));
        return;
    }
    auto served = service->commands.find(command);
    if (served == service->commands.end()) {
        answer->reject(rejection_text("Command " + name + " not found"));
        return;
    }
    if (!std::holds_alternative<nlohmann::json>(payload)) {
        answer->reject(rejection_text(invalid_args_text(name, "the IPC call used a bytes payload")));
        return;
    }
    // Stays null for a service without a global scope; otherwise it points into the context's
    // grants.
    const GlobalScope* scope = nullptr;
    if (auto it = m_context.grants.global_scopes.find(service_name); it != m_context.grants.global_scopes.end())
        scope = &it->second;
    served->second(ServiceCall{std::string(command), std::get<nlohmann::json>(std::move(payload)), scope,
                               std::shared_ptr<AnswerChannel>(std::move(answer))});
}

}  // namespace mirvane::shell
