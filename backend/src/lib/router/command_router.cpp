/*
 * Maps a command name to a store function and answers the call with JSON text or an error.
 * dispatch_command matches the name, run_command decodes the arguments and runs the work, and the
 * resulting Answer is delivered in one place at the end. An unknown name is turned down before the
 * payload or the answer is touched.
 */
#include <string_view>

#include "command_arguments.h"
#include "command_call.h"
#include "json_text.h"
#include "memo_files.h"
#include "memo_listing.h"
#include "memo_lookup.h"
#include "settings_file.h"

namespace mirvane {

namespace {

enum class Command {
    LoadFile,
    SaveMemo,
    ListFiles,
    GetSettings,
    SaveSettings,
    GetTodaysMemo,
    GetYesterdaysMemo,
    GetLatestPreviousMemo,
};

// By length first, then the whole name byte for byte.
std::optional<Command> match_command(std::string_view name)
{
    // At most two comparisons follow for a name, since only length 9 has two candidates. A new
    // command must stand under its exact length, as "get_todays_memo" does under 15, or it never
    // matches.
    switch (name.size()) {
    case 9:
        if (name == "load_file")
            return Command::LoadFile;
        if (name == "save_memo")
            return Command::SaveMemo;
        break;
    case 10:
        if (name == "list_files")
            return Command::ListFiles;
        break;
    case 12:
        if (name == "get_settings")
            return Command::GetSettings;
        break;
    case 13:
        if (name == "save_settings")
            return Command::SaveSettings;
        break;
    case 15:
        if (name == "get_todays_memo")
            return Command::GetTodaysMemo;
        break;
    case 19:
        if (name == "get_yesterdays_memo")
            return Command::GetYesterdaysMemo;
        break;
    case 24:
        if (name == "get_latest_previous_memo")
            return Command::GetLatestPreviousMemo;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The answer of one command: JSON text to resolve with, or an error text.
using Answer = Result<std::string>;

std::string memo_answer(const MemoPair& memo)
{
    // The page receives a two-element array, title first; the position is the only thing that
    // tells the two apart.
    return json_string_array({memo.title, memo.content});
}

// Each argument is decoded in its fixed order; the first failure is the answer.
Answer run_command(Command command, std::string_view name, const Payload& payload, const AppHandle& app)
{
    switch (command) {
    case Command::LoadFile: {
        // The order of decoding is visible outside: when both fileName and settings are bad, the
        // page hears about fileName.
        MIRVANE_TRY(file_name, text_argument(name, payload, "fileName"));
        MIRVANE_TRY(settings, settings_argument(name, payload));
        MIRVANE_TRY(text, load_file(file_name.value(), settings.value()));
        return json_string(text.value());
    }
    case Command::SaveMemo: {
        MIRVANE_TRY(title, text_argument(name, payload, "title"));
        MIRVANE_TRY(content, text_argument(name, payload, "content"));
        MIRVANE_TRY(date, optional_text_argument(name, payload, "dateOverride"));
        MIRVANE_TRY(settings, settings_argument(name, payload));
        MIRVANE_TRY(saved, save_memo(title.value(), content.value(), date.value(), settings.value()));
        // A command without a result still resolves, with the JSON text for null.
        return std::string("null");
    }
    case Command::ListFiles: {
        MIRVANE_TRY(settings, settings_argument(name, payload));
        return json_string_array(list_files(settings.value()));
    }
    case Command::GetSettings: {
        // This command reads no arguments, so its payload is ignored whatever it holds; the
        // settings come from the file.
        MIRVANE_TRY(settings, get_settings(app.identifier));
        return settings_to_json(settings.value());
    }
    case Command::SaveSettings: {
        MIRVANE_TRY(settings, settings_argument(name, payload));
        MIRVANE_TRY(saved, save_settings(app.identifier, settings.value()));
        return std::string("null");
    }
    case Command::GetTodaysMemo: {
        MIRVANE_TRY(settings, settings_argument(name, payload));
        MIRVANE_TRY(memo, get_todays_memo(settings.value()));
        return memo_answer(memo.value());
    }
    // Both names run the same lookup and give the same answer, so a change here affects both.
    case Command::GetYesterdaysMemo:
    case Command::GetLatestPreviousMemo: {
        MIRVANE_TRY(settings, settings_argument(name, payload));
        MIRVANE_TRY(memo, get_latest_previous_memo(settings.value()));
        return memo_answer(memo.value());
    }
    }
    // Every enumerator returns above; this satisfies the compiler for values outside the enum.
    return error("unreachable");
}

}  // namespace

// False means the name is unknown and the call is still unanswered. True means it was answered,
// even when the command itself failed.
bool dispatch_command(CommandCall call)
{
    auto command = match_command(call.name);
    if (!command)
        return false;
    // The lambda turns an exception into an ordinary error before anything is sent, so resolve and
    // reject stay outside the try and only one of them runs.
    Answer answer = [&]() -> Answer {
        // The JSON library may throw (allocation, a malformed value built in
        // code); the page still gets exactly one answer.
        try {
            return run_command(*command, call.name, call.payload, call.app);
        } catch (const std::exception& e) {
            return error(e.what());
        }
    }();
    // A success is JSON text already and goes out as it is; an error is plain text and must be
    // encoded first.
    if (answer)
        call.answer->resolve(std::move(answer).value());
    else
        call.answer->reject(json_string(answer.error_text()));
    return true;
}

}  // namespace mirvane
