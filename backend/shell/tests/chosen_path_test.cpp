/*
 * Checks how answer_chosen_path() answers its channel: a path as a JSON string, null for no path,
 * and a rejection for a path that is not UTF-8.
 */
#include "mirvane/shell/chosen_path.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mirvane::shell {
namespace {

std::shared_ptr<test::Answers> answer_for(const char* path)
{
    auto answer = std::make_shared<test::Answers>();
    auto channel = test::recorder(answer);
    answer_chosen_path(*channel, path);
    return answer;
}

TEST(ChosenPath, AnswersThePathAsJsonTextOrNull)
{
    EXPECT_EQ(answer_for("/home/u/メモ \"a\"\\b")->resolved, "\"/home/u/メモ \\\"a\\\"\\\\b\"");
    EXPECT_EQ(answer_for(nullptr)->resolved, "null");
}

TEST(ChosenPath, RefusesAPathThatIsNotUtf8InsteadOfThrowing)
{
    // The byte e9 opens a three-byte sequence that does not continue, so the message shows one
    // U+FFFD in its place.
    auto answer = answer_for("/home/u/caf\xe9");
    EXPECT_EQ(answer->count, 1);
    EXPECT_FALSE(answer->resolved);
    EXPECT_EQ(answer->rejected, "\"The chosen path is not valid UTF-8: /home/u/caf\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace mirvane::shell
