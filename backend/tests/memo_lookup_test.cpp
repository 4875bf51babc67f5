/*
 * Looks up memos by date in temporary folders, with the current day fixed at 2024-05-01.
 * get_todays_memo picks among the files of that day by modification time and honours the extension
 * setting, while get_latest_previous_memo picks the greatest earlier name with either extension.
 * Both return a title taken from the file name together with the file's text. Finding no match is
 * a success with two empty texts; a chosen file that can't be read is an error.
 */
#include "memo_lookup.h"

#include <gtest/gtest.h>

#include <chrono>

#include "test_support.h"
#include "today.h"

namespace mirvane {
namespace {

using test::failed_with;
using test::TempDir;
using test::write_file;

// Each test gets a new fixture, and so its own empty folder. Tests change settings freely to move
// to another folder or extension.
class MemoLookup : public ::testing::Test {
protected:
    TempDir dir;
    FixedToday fixed{"2024-05-01"};
    // Members are initialised in order of declaration, so dir has to stay above this line.
    AppSettings settings = test::settings_for(dir.str());

    void add(const std::string& name, const std::string& text = "") { write_file(dir / name, text); }
    MemoPair todays() { return expect_ok(get_todays_memo(settings)); }
    MemoPair latest() { return expect_ok(get_latest_previous_memo(settings)); }

    // A failed result is reported here and replaced by a "<failed>" pair, so value() is not called
    // on it and the caller's comparison fails as well. EXPECT is used because the ASSERT macros
    // need a function that returns void.
    static MemoPair expect_ok(Result<MemoPair> result)
    {
        EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error_text());
        return result.ok() ? result.value() : MemoPair{"<failed>", ""};
    }
};

TEST_F(MemoLookup, TodaysTitleComesFromTheName)
{
    struct Case {
        const char* name;
        std::optional<std::string> title;  // nothing: no match
    };
    // The date must open the name and the extension must match the ".txt" of the settings. An
    // underscore after the date introduces the title; "-copy" still counts as today's memo but
    // yields an empty title.
    const std::vector<Case> cases = {
        {"2024-05-01.txt", ""},        {"2024-05-01_Plan.txt", "Plan"}, {"2024-05-01_.txt", ""},
        {"2024-05-01-copy.txt", ""},   {"2024-05-01_Plan.md", std::nullopt},
        {"2024-05-02.txt", std::nullopt}, {"x2024-05-01.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir one;
        write_file(one / c.name, "text");
        settings.save_paths = {one.str()};
        MemoPair expected = c.title ? MemoPair{*c.title, "text"} : MemoPair{};
        EXPECT_EQ(todays(), expected);
    }
}

// A title typed with pauses leaves a file per prefix; the newest holds the text.
TEST_F(MemoLookup, TodaysMemoIsTheNewestOfTodaysFiles)
{
    // One shared reading of the clock keeps the ages exactly ten seconds apart, however long the
    // writes take.
    const auto now = test::fs::file_time_type::clock::now();
    auto add_at = [&](const std::string& name, const std::string& text, int seconds_ago) {
        add(name, text);
        // Set after writing, since writing the file would update its time again.
        test::fs::last_write_time(dir.path() / name, now - std::chrono::seconds(seconds_ago));
    };
    add_at("2024-05-01.txt", "untitled", 40);
    add_at("2024-05-01_P.txt", "older", 30);
    add_at("2024-05-01_Plan.txt", "latest", 10);
    add_at("2024-05-01_Pl.txt", "old", 20);
    // This is the newest file of all, yet it is passed over until the extension setting becomes
    // ".md".
    add_at("2024-05-01_Plan.md", "other extension", 0);
    EXPECT_EQ(todays(), (MemoPair{"Plan", "latest"}));
    settings.extension = ".md";
    EXPECT_EQ(todays(), (MemoPair{"Plan", "other extension"}));

    // Equally new files: the first of the listing.
    TempDir same;
    settings = test::settings_for(same.str());
    for (const char* name : {"2024-05-01_a.txt", "2024-05-01_b.txt", "2024-05-01_c.txt"}) {
        // Each file holds its own name, so the content returned tells which one was picked.
        write_file(same / name, name);
        test::fs::last_write_time(same.path() / name, now);
    }
    // The order of a directory_iterator is unspecified, so the expected name is read from the
    // folder instead of being assumed to be "_a".
    std::string first = test::fs::directory_iterator(same.path())->path().filename().string();
    EXPECT_EQ(todays().content, first);
}

TEST_F(MemoLookup, TodaysMemoErrorsComeFromReading)
{
    // A folder with a matching name is not skipped here: it gets chosen, and reading it fails.
    test::fs::create_directory(dir.path() / "2024-05-01.txt");
    EXPECT_TRUE(failed_with(get_todays_memo(settings), "Is a directory (os error 21)"));

    TempDir other;
    write_file(other / "2024-05-01.txt", "\xFF");
    settings.save_paths = {other.str()};
    EXPECT_TRUE(failed_with(get_todays_memo(settings), "stream did not contain valid UTF-8"));
}

TEST_F(MemoLookup, NoFolderOrNoMatchGivesTwoEmptyTexts)
{
    EXPECT_EQ(todays(), MemoPair{});
    EXPECT_EQ(latest(), MemoPair{});
    settings.save_paths = {dir / "missing"};
    EXPECT_EQ(todays(), MemoPair{});
    EXPECT_EQ(latest(), MemoPair{});
    settings = default_settings();
    EXPECT_EQ(todays(), MemoPair{});
    EXPECT_EQ(latest(), MemoPair{});
}

TEST_F(MemoLookup, LatestEarlierMemoIsTheGreatestEarlierName)
{
    // Several names are refused: "2024-4-30" and the full-width digits lack the date form, and
    // ".TXT" is not an accepted extension. The memo of 05-01 itself is not earlier than today.
    for (const char* name : {"2024-05-02.txt", "2024-05-01.txt", "2024-04-30.txt", "2024-04-30_a.md", "notes.txt",
                             "2024-4-30.txt", "2024-04-30.TXT", "２０２４-04-30.txt", "メモ.txt", "short.md"})
        add(name, name);
    add("2024-04-30_b.txt", "b text");
    // The names ending in "_c" and "_d" sort above "_b", so they would win if folders or links
    // counted.
    test::fs::create_directory(dir.path() / "2024-04-30_c.txt");
    test::fs::create_symlink(dir / "2024-04-30.txt", dir.path() / "2024-04-30_d.txt");
    EXPECT_EQ(latest(), (MemoPair{"b", "b text"}));
}

TEST_F(MemoLookup, LatestEarlierTitleTable)
{
    struct Case {
        const char* name;
        const char* title;
    };
    // One underscore after the date is dropped, so "__x" gives "_x". Without an underscore the
    // rest is kept, so " Plan" keeps its space. The date is compared as text, which lets
    // "2023-13-45" count as earlier. The ".md" names match although the settings say ".txt".
    const std::vector<Case> cases = {
        {"2024-04-30.txt", ""},       {"2024-04-30_.md", ""},    {"2024-04-30_Plan.txt", "Plan"},
        {"2024-04-30__x.txt", "_x"},  {"2024-04-30 Plan.md", " Plan"}, {"2023-13-45.txt", ""},
        {"2024-04-29.md", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir one;
        write_file(one / c.name, "t");
        settings.save_paths = {one.str()};
        EXPECT_EQ(latest(), (MemoPair{c.title, "t"}));
    }
}

TEST_F(MemoLookup, UnreadableLatestMemoIsAnErrorEvenWithOlderOnes)
{
    add("2024-04-01.txt", "older");
    // 0xC3 opens a two-byte sequence that never ends. The lookup does not fall back to the
    // readable memo of 04-01.
    add("2024-04-30.txt", "\xC3");
    EXPECT_TRUE(failed_with(get_latest_previous_memo(settings), "stream did not contain valid UTF-8"));
}

}  // namespace
}  // namespace mirvane
