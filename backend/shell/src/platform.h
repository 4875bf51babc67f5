#pragma once

// The seam between the shell's shared logic and the desktop it runs on. Each
// platform implements these in files of its own (src/gtk/ for GTK 3 and
// WebKitGTK 4.1).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_call.h"
#include "mirvane/shell/app_context.h"
#include "mirvane/shell/dispatcher.h"
#include "result.h"

namespace mirvane::shell::platform {

// Opens the configured windows, serves the assets and runs the event loop
// until the last window has closed.
Result<void> run_windows(const AppContext& context, Dispatcher& dispatcher,
                         const std::vector<std::string>& page_scripts);

enum class Buttons { Ok, OkCancel, YesNo };
enum class MessageKind { Info, Warning, Error };

struct MessageRequest {
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::Info;
    Buttons buttons = Buttons::Ok;
};

// Answers true when the user chose OK or Yes, false otherwise.
void show_message(MessageRequest request, std::shared_ptr<AnswerChannel> answer);

struct FileRequest {
    std::string title;
    bool directory = false;
    std::string default_path;
};

// Answers the chosen path, or null when the user cancelled.
void choose_path_to_open(FileRequest request, std::shared_ptr<AnswerChannel> answer);
void choose_path_to_save(FileRequest request, std::shared_ptr<AnswerChannel> answer);

// Hands an address to the desktop's default handler, without a shell.
Result<void> open_with_default_handler(const std::string& uri);

// Shows the item selected in the file manager, or its folder where that fails.
Result<void> reveal_in_folder(const std::string& path);

}  // namespace mirvane::shell::platform
