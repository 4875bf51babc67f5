#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_call.h"
#include "today.h"
#include "windows_test_support.h"

namespace mirvane {
namespace {

struct Answer {
    bool resolved = false;
    std::string json_text;
};

class Recording : public AnswerChannel {
public:
    explicit Recording(Answer& out) : m_out(out) {}
    void resolve(std::string json_text) override { m_out = {true, std::move(json_text)}; }
    void reject(std::string json_text) override { m_out = {false, std::move(json_text)}; }

private:
    Answer& m_out;
};

Answer call(const std::string& name, nlohmann::json arguments)
{
    Answer out;
    CommandCall c{name, std::move(arguments), AppHandle{"com.mirvane.app"}, std::make_unique<Recording>(out)};
    EXPECT_TRUE(dispatch_command(std::move(c))) << name;
    return out;
}

// The page's road through the bridge on Windows: a save under a Japanese
// title, the listing that follows it, and a title that would name a stream.
TEST(WindowsRouter, SaveListLoadAndTheColonRefusal)
{
    FixedToday fixed{"2024-05-01"};
    test::TempDir dir;
    nlohmann::json settings = {{"save_paths", {dir.str()}}, {"active_path_index", 0}, {"extension", ".md"}};

    Answer saved = call("save_memo", {{"title", "\xE8\xA8\x88\xE7\x94\xBB"}, {"content", "# plan"}, {"settings", settings}});
    EXPECT_TRUE(saved.resolved) << saved.json_text;
    EXPECT_EQ(saved.json_text, "null");

    Answer listed = call("list_files", {{"settings", settings}});
    EXPECT_TRUE(listed.resolved);
    EXPECT_EQ(nlohmann::json::parse(listed.json_text), nlohmann::json::array({"2024-05-01_\xE8\xA8\x88\xE7\x94\xBB.md"}));

    Answer loaded = call("load_file", {{"fileName", "2024-05-01_\xE8\xA8\x88\xE7\x94\xBB.md"}, {"settings", settings}});
    EXPECT_TRUE(loaded.resolved);
    EXPECT_EQ(loaded.json_text, "\"# plan\"");

    Answer refused = call("save_memo", {{"title", "a:b"}, {"content", "x"}, {"settings", settings}});
    EXPECT_FALSE(refused.resolved);
    EXPECT_TRUE(nlohmann::json::parse(refused.json_text).is_string()) << refused.json_text;
    EXPECT_EQ(nlohmann::json::parse(call("list_files", {{"settings", settings}}).json_text).size(), 1u);
}

}  // namespace
}  // namespace mirvane
