#pragma once

// One call of the page's command bridge, as the window shell hands it to the
// command router. The shell owns the transport; the router only needs the
// name, the payload and a channel that takes exactly one answer.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace mirvane {

using Bytes = std::vector<std::uint8_t>;

// The page sends one JSON object, or raw bytes for an ArrayBuffer or typed array.
using Payload = std::variant<nlohmann::json, Bytes>;

// Answers travel as JSON text so that the page sees keys in the order written.
class AnswerChannel {
public:
    virtual ~AnswerChannel() = default;
    virtual void resolve(std::string json_text) = 0;
    virtual void reject(std::string json_text) = 0;
};

// What a command may learn about the running application.
struct AppHandle {
    std::string identifier;  // names the per-user settings folder
};

struct CommandCall {
    std::string name;
    Payload payload;
    AppHandle app;
    std::unique_ptr<AnswerChannel> answer;
};

// Gives true when the name is one of the application's own commands; the call
// has then been answered exactly once. Gives false, answering nothing, otherwise.
bool dispatch_command(CommandCall call);

}  // namespace mirvane
