// The grants check and the dispatcher, as the window's message callback
// drives them. The input is a line with the calling window's label (a first
// byte "r" makes the call come from another origin), a line with the command
// name, and the arguments' JSON text. Every call gets exactly one answer in
// valid JSON, from the service or the handler that the check routes it to
// and from no other; the argument text reads as the JSON library reads it
// wherever that library accepts it; and, read as a glob pattern and a text,
// the label and the name match exactly when a plain reference matcher says so.
#include <vector>

#include "fuzz_support.h"
#include "generated.h"
#include "json_text.h"
#include "mirvane/shell/call_arguments.h"
#include "mirvane/shell/dispatcher.h"
#include "mirvane/shell/grants.h"
#include "mirvane/shell/service.h"

using namespace mirvane;
using namespace mirvane::shell;
using nlohmann::json;

namespace {

struct Reached {
    int services = 0;
    int handler = 0;
};

Reached g_reached;

// The commands the shell's services serve, answering at once.
std::vector<Service> stand_in_services()
{
    const std::pair<const char*, std::vector<const char*>> served[] = {
        {"dialog", {"message", "open", "save"}},
        {"fs", {"exists", "mkdir", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
                "read_text_file_lines_next"}},
        {"opener", {"open_url", "reveal_item_in_dir"}},
    };
    std::vector<Service> services;
    for (const auto& [name, commands] : served) {
        ServiceCommands table;
        for (const char* command : commands)
            table.emplace(command, [](ServiceCall call) {
                ++g_reached.services;
                call.answer->resolve("null");
            });
        services.push_back(build_service(name, "", std::move(table)).value());
    }
    return services;
}

// Answers the application's own command names as the router does.
bool stand_in_router(CommandCall call)
{
    ++g_reached.handler;
    for (const char* name : {"load_file", "save_memo", "list_files", "get_settings", "save_settings",
                             "get_todays_memo", "get_yesterdays_memo", "get_latest_previous_memo"})
        if (call.name == name) {
            call.answer->resolve("null");
            return true;
        }
    return false;
}

// "*" and "?" as glob_match reads them, by the table of all prefix pairs.
bool reference_glob(std::string_view pattern, std::string_view text)
{
    std::vector<std::vector<bool>> match(pattern.size() + 1, std::vector<bool>(text.size() + 1, false));
    match[0][0] = true;
    for (std::size_t p = 1; p <= pattern.size(); ++p)
        for (std::size_t t = 0; t <= text.size(); ++t) {
            char c = pattern[p - 1];
            if (c == '*')
                match[p][t] = match[p - 1][t] || (t > 0 && match[p][t - 1]);
            else
                match[p][t] = t > 0 && match[p - 1][t - 1] && (c == '?' || c == text[t - 1]);
        }
    return match[pattern.size()][text.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const AppContext context = [] {
        AppContext built;
        built.config.identifier = "com.mirvane.app";
        built.grants = generated_grants();
        return built;
    }();
    static const std::vector<Service> services = stand_in_services();
    static CommandHandler handler = stand_in_router;

    std::string_view input = fuzz::text_of(data, size);
    std::string_view label = fuzz::take_line(input);
    Origin origin = label.starts_with('r') ? Origin::Remote : Origin::Local;
    std::string name(fuzz::take_line(input));
    std::string_view arguments = input;

    if (label.size() <= 64 && name.size() <= 64)
        MIRVANE_FUZZ_CHECK(glob_match(label, name) == reference_glob(label, name), std::string(label) + "\n" + name);

    auto parsed = parse_call_arguments(arguments);
    if (json::accept(arguments))
        MIRVANE_FUZZ_CHECK(parsed && *parsed == json::parse(arguments), arguments);
    if (!parsed) {
        fuzz::must_parse(rejection_text("the arguments of " + name + " are not valid JSON"));
        return 0;
    }

    CallSource source{std::string(label), std::string(label), origin};
    Verdict verdict = check_call(context.grants, name, source);
    g_reached = {};
    auto answers = std::make_shared<fuzz::Answers>();
    Dispatcher dispatcher(context, services, handler);
    dispatcher.dispatch(name, std::move(*parsed), source, fuzz::recorder(answers));

    MIRVANE_FUZZ_CHECK(answers->count == 1, name);
    json answer = fuzz::must_parse(answers->json_text());
    MIRVANE_FUZZ_CHECK(answers->resolved || answer.is_string(), answers->json_text());
    switch (verdict.route) {
    case Route::Refused:
        MIRVANE_FUZZ_CHECK(!answers->resolved && answers->json_text() == verdict.rejection, answers->json_text());
        MIRVANE_FUZZ_CHECK(g_reached.services == 0 && g_reached.handler == 0, name);
        break;
    case Route::Router:
        MIRVANE_FUZZ_CHECK(g_reached.services == 0 && g_reached.handler == 1, name);
        break;
    case Route::Service:
        MIRVANE_FUZZ_CHECK(g_reached.handler == 0 && g_reached.services <= 1, name);
        break;
    }
    return 0;
}
