#include "mirvane/shell/dispatcher.h"
#include "mirvane/shell/services.h"

namespace mirvane::shell {

namespace {

// The page reads and writes memos through its own commands; the file-system
// service answers each of its granted commands with a clear refusal rather
// than reaching outside the memo store.
ServiceCommand refusal(std::string name)
{
    return [name](ServiceCall call) {
        call.answer->reject(rejection_text("Command plugin:fs|" + name + " is not served by the fs service"));
    };
}

}  // namespace

Result<Service> fs_service()
{
    ServiceCommands commands;
    for (const char* name : {"exists", "mkdir", "read_dir", "read_file", "read_text_file",
                             "read_text_file_lines", "read_text_file_lines_next"})
        commands.emplace(name, refusal(name));
    return build_service("fs", {}, std::move(commands));
}

}  // namespace mirvane::shell
