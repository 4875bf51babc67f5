#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_call.h"
#include "today.h"
#include "windows_test_support.h"

namespace mirvane {
namespace {

// The router's answers, for a command it must know.
test::Answers call(const std::string& name, nlohmann::json arguments)
{
    auto routed = test::call(name, std::move(arguments));
    EXPECT_TRUE(routed.known) << name;
    return routed.answers;
}

// The page's road through the bridge on Windows: a save under a Japanese
// title, the listing that follows it, and a title that would name a stream.
TEST(WindowsRouter, SaveListLoadAndTheColonRefusal)
{
    FixedToday fixed{"2024-05-01"};
    test::TempDir dir;
    nlohmann::json settings = {{"save_paths", {dir.str()}}, {"active_path_index", 0}, {"extension", ".md"}};

    auto saved = call("save_memo", {{"title", "\xE8\xA8\x88\xE7\x94\xBB"}, {"content", "# plan"}, {"settings", settings}});
    EXPECT_EQ(saved.resolved, "null") << saved.json_text();

    auto listed = call("list_files", {{"settings", settings}});
    ASSERT_TRUE(listed.resolved);
    EXPECT_EQ(nlohmann::json::parse(*listed.resolved), nlohmann::json::array({"2024-05-01_\xE8\xA8\x88\xE7\x94\xBB.md"}));

    auto loaded = call("load_file", {{"fileName", "2024-05-01_\xE8\xA8\x88\xE7\x94\xBB.md"}, {"settings", settings}});
    EXPECT_EQ(loaded.resolved, "\"# plan\"");

    auto refused = call("save_memo", {{"title", "a:b"}, {"content", "x"}, {"settings", settings}});
    ASSERT_TRUE(refused.rejected);
    EXPECT_TRUE(nlohmann::json::parse(*refused.rejected).is_string()) << *refused.rejected;
    EXPECT_EQ(nlohmann::json::parse(call("list_files", {{"settings", settings}}).json_text()).size(), 1u);
}

}  // namespace
}  // namespace mirvane
