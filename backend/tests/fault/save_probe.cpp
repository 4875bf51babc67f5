// Runs one save through the command router, so that the fault tests can
// crash or fail it from outside with strace.
//   save_probe memo <folder> <content file>      saves 2024-05-01.txt in the folder
//   save_probe settings <content file>           saves settings whose font_family is the content
//   save_probe temp <path>                       prints the temporary file a save of path uses
// Prints the answer; exits 0 when it resolved, 1 when it was rejected.

#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "command_call.h"
#include "platform/platform.h"

namespace {

class PrintingChannel : public mirvane::AnswerChannel {
public:
    explicit PrintingChannel(int& status) : m_status(status) {}
    void resolve(std::string json_text) override
    {
        std::cout << json_text << '\n';
        m_status = 0;
    }
    void reject(std::string json_text) override
    {
        std::cout << json_text << '\n';
        m_status = 1;
    }

private:
    int& m_status;
};

std::string read_all(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

int main(int argc, char** argv)
{
    using nlohmann::json;
    std::string mode = argc > 1 ? argv[1] : "";
    json payload;
    std::string command;
    if (mode == "temp" && argc == 3) {
        std::cout << mirvane::platform::temporary_path_for(argv[2]) << '\n';
        return 0;
    }
    if (mode == "memo" && argc == 4) {
        command = "save_memo";
        payload = {{"title", ""},
                   {"content", read_all(argv[3])},
                   {"dateOverride", "2024-05-01"},
                   {"settings", {{"save_paths", {argv[2]}}}}};
    } else if (mode == "settings" && argc == 3) {
        command = "save_settings";
        payload = {{"settings", {{"font_family", read_all(argv[2])}}}};
    } else {
        std::cerr << "usage: save_probe memo <folder> <content file> | settings <content file>\n";
        return 2;
    }
    int status = 2;
    mirvane::CommandCall call{command, payload, mirvane::AppHandle{"com.mirvane.app"},
                              std::make_unique<PrintingChannel>(status)};
    mirvane::dispatch_command(std::move(call));
    return status;
}
