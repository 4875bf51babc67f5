/*
 * Runs the memo operations, which are listing, finding today's and the latest earlier memo, saving
 * and loading, on real Windows folders. Today is pinned to 2024-05-01, so file names built from
 * the date can be written out in full. The tests concentrate on what Windows names add: UTF-16,
 * colons that open streams, device names, paths past the length limit and links. Most refusals are
 * checked twice, once by the returned error and once by the state of the folder afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "memo_files.h"
#include "memo_listing.h"
#include "memo_lookup.h"
#include "today.h"
#include "windows_test_support.h"

namespace mirvane {
namespace {

using test::TempDir;
using test::native_path;
using test::write_file;

// The settings are built from the folder's path, and members are initialised in the order of
// declaration, so dir must stay above settings.
class WindowsMemoStore : public ::testing::Test {
protected:
    FixedToday fixed{"2024-05-01"};
    TempDir dir;
    AppSettings settings = test::settings_for(dir.str());
};

TEST_F(WindowsMemoStore, ListsPlainFilesByTheirUtf16Names)
{
    write_file(dir / "2024-05-01_\xE8\xA8\x88\xE7\x94\xBB.txt", "plan");  // 計画
    write_file(dir / "\xE6\x97\xA5\xE8\xA8\x98.md", "diary");               // 日記
    write_file(dir / "2024-04-30.txt", "older");
    write_file(dir / "hidden.txt", "h");
    ASSERT_TRUE(SetFileAttributesW(native_path(dir / "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    // The extension is matched by case, so "A.TXT" is missing from the expected list, as is the
    // folder "notes.txt".
    write_file(dir / "A.TXT", "");
    ASSERT_TRUE(CreateDirectoryW(native_path(dir / "notes.txt").c_str(), nullptr));

    // The order is descending by name: the lead byte E6 of the Japanese name is above "h", and "h"
    // is above "2". Hidden and system files are listed like others.
    EXPECT_EQ(list_files(settings),
              (std::vector<std::string>{"\xE6\x97\xA5\xE8\xA8\x98.md", "hidden.txt", "2024-05-01_\xE8\xA8\x88\xE7\x94\xBB.txt",
                                        "2024-04-30.txt"}));
}

TEST_F(WindowsMemoStore, FoldersThatCannotBeListedGiveNothing)
{
    write_file(dir / "file.txt", "");
    // A missing folder, a file in place of a folder and an empty path all give an empty list
    // rather than an error.
    for (std::string folder : {dir / "missing", dir / "file.txt", std::string()}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(list_files(test::settings_for(folder)).empty());
    }
    TempDir empty;
    EXPECT_TRUE(list_files(test::settings_for(empty.str())).empty());
}

TEST_F(WindowsMemoStore, TodaysAndEarlierMemosAreReadThroughTheirNativeNames)
{
    write_file(dir / "2024-05-01_\xE8\xA8\x88\xE7\x94\xBB.txt", "today");
    write_file(dir / "2024-04-30_\xE6\x97\xA5\xE8\xA8\x98.md", "earlier");
    write_file(dir / "2024-04-29.txt", "oldest");
    // The greatest earlier name, but a folder: no candidate.
    ASSERT_TRUE(CreateDirectoryW(native_path(dir / "2024-04-30_\xE7\x84\xA1.txt").c_str(), nullptr));

    auto todays = get_todays_memo(settings);
    ASSERT_TRUE(todays.ok()) << todays.error_text();
    // The pair holds title and content. The title is what remains of the name without the date,
    // the underscore and the extension.
    EXPECT_EQ(todays.value(), (MemoPair{"\xE8\xA8\x88\xE7\x94\xBB", "today"}));

    auto earlier = get_latest_previous_memo(settings);
    ASSERT_TRUE(earlier.ok()) << earlier.error_text();
    EXPECT_EQ(earlier.value(), (MemoPair{"\xE6\x97\xA5\xE8\xA8\x98", "earlier"}));
}

TEST_F(WindowsMemoStore, TodaysNameOnAFolderIsTheReadFailure)
{
    ASSERT_TRUE(CreateDirectoryW(native_path(dir / "2024-05-01.txt").c_str(), nullptr));
    // Unlike the search for earlier memos, today's name is not skipped when it is a folder; the
    // failed read is reported.
    EXPECT_TRUE(test::failed_with_os_error(get_todays_memo(settings), ERROR_ACCESS_DENIED));
}

TEST_F(WindowsMemoStore, SavesAndLoadsUnderTheWindowsSeparator)
{
    // Both separators in a title become "_", so the memo stays in the folder. Without a date
    // argument the pinned date is used.
    ASSERT_TRUE(save_memo("a/b\\c \xE8\xA8\x88", "text\r\n", std::nullopt, settings).ok());
    EXPECT_EQ(test::read_file(dir / "2024-05-01_a_b_c \xE8\xA8\x88.txt"), "text\r\n");
    auto loaded = load_file("2024-05-01_a_b_c \xE8\xA8\x88.txt", settings);
    ASSERT_TRUE(loaded.ok()) << loaded.error_text();
    EXPECT_EQ(loaded.value(), "text\r\n");
    // A file that does not exist loads as empty text, not as an error.
    EXPECT_EQ(load_file("2024-05-02.txt", settings).value(), "");
}

TEST_F(WindowsMemoStore, ColonInATitleIsRefusedAndWritesNoStream)
{
    // Windows would read "2024-05-01_a:b.txt" as a stream named "b.txt" on the file
    // "2024-05-01_a". With that file in place a stream could really be created, and its main
    // content would not show it.
    write_file(dir / "2024-05-01_a", "the file a stream would hang on");
    auto saved = save_memo("a:b", "into a stream", std::nullopt, settings);
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error_text().find("a:b"), std::string::npos) << saved.error_text();
    EXPECT_FALSE(test::exists(dir / "2024-05-01_a:b.txt"));
    EXPECT_EQ(test::read_file(dir / "2024-05-01_a"), "the file a stream would hang on");
}

TEST_F(WindowsMemoStore, ColonAndSeparatorsInOtherPartsAreRefused)
{
    write_file(dir / "a.txt", "a");
    // "C:a.txt" is relative to the current folder of drive C, and "a.txt:stream" names a stream of
    // the existing file; the others lead out of the folder or below it.
    for (std::string name : {"C:a.txt", "..\\a.txt", "sub/a.txt", "a.txt:stream", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(load_file(name, settings).ok());
    }
    // Date and extension go into the file name as well, so a colon in either has to be refused
    // just as in the title.
    EXPECT_FALSE(save_memo("t", "x", std::string("C:"), settings).ok());
    AppSettings stream = settings;
    stream.extension = ".txt:s";
    EXPECT_FALSE(save_memo("t", "x", std::nullopt, stream).ok());
    EXPECT_EQ(test::fs::file_size(native_path(dir / "a.txt")), 1u);
}

TEST_F(WindowsMemoStore, NamesWindowsDoesNotAcceptFailTheWrite)
{
    for (std::string title : {"what?", "a*b", "x<y", "a|b", "say \"hi\""}) {
        SCOPED_TRACE(title);
        // These characters are turned down by the system and come back as its error code, whereas
        // a colon has to be caught beforehand because Windows would accept it.
        EXPECT_TRUE(test::failed_with_os_error(save_memo(title, "x", std::nullopt, settings), ERROR_INVALID_NAME));
    }
    // The refused saves must not leave a temporary file either.
    EXPECT_TRUE(test::fs::is_empty(dir.path()));
}

TEST_F(WindowsMemoStore, SaveIntoAMissingFolderCreatesNothing)
{
    AppSettings missing = test::settings_for(dir / "missing");
    EXPECT_TRUE(test::failed_with_os_error(save_memo("", "x", std::nullopt, missing), ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(test::exists(dir / "missing"));
}

TEST_F(WindowsMemoStore, FolderAndNamePastMaxPathSaveAndLoad)
{
    // Made with the "\\?\" form, which the test trusts for itself.
    std::string folder = dir.str();
    for (char part : {'a', 'b', 'c'}) {
        folder += "\\" + std::string(100, part);
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + native_path(folder).native()).c_str(), nullptr));
    }
    AppSettings deep = test::settings_for(folder);
    const std::string title(40, 't');
    // The 16 is the separator, "2024-05-01_" with 11 characters and ".txt" with 4. A path may have
    // 259 characters, as MAX_PATH counts the terminating zero.
    ASSERT_GT(folder.size() + title.size() + 16, 259u);

    auto saved = save_memo(title, "today", std::nullopt, deep);
    ASSERT_TRUE(saved.ok()) << saved.error_text();
    // The second save replaces an existing file, which takes the long path through the other
    // branch of saving.
    ASSERT_TRUE(save_memo(title, "today, again", std::nullopt, deep).ok());
    // With an empty title the name is the date and the extension alone, without an underscore.
    ASSERT_TRUE(save_memo("", "earlier", std::string("2024-04-30"), deep).ok());
    const std::string name = "2024-05-01_" + title + ".txt";
    EXPECT_EQ(list_files(deep), (std::vector<std::string>{name, "2024-04-30.txt"}));
    auto loaded = load_file(name, deep);
    ASSERT_TRUE(loaded.ok()) << loaded.error_text();
    EXPECT_EQ(loaded.value(), "today, again");
    EXPECT_EQ(get_todays_memo(deep).value(), (MemoPair{title, "today, again"}));
    EXPECT_EQ(get_latest_previous_memo(deep).value(), (MemoPair{"", "earlier"}));
}

TEST_F(WindowsMemoStore, DeviceNamesAreRefusedInAnyCaseWithAnyExtension)
{
    // Windows ignores the extension, trailing spaces and a trailing dot when it looks for a
    // device, so "NUL .txt" and "CON." belong here too.
    for (std::string name : {"CON", "con.txt", "Nul.md", "AUX.tar.gz", "prn", "COM1.txt", "com9", "LPT1.md",
                             "lpt9.txt", "NUL .txt", "CON."}) {
        SCOPED_TRACE(name);
        auto loaded = load_file(name, settings);
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error_text().find("must name a file inside the active folder"), std::string::npos);
        // With an empty title and an empty extension the date argument becomes the whole file
        // name, which lets the same names be tried for saving.
        auto saved = save_memo("", "x", name, test::settings_for(dir.str(), ""));
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error_text().find("must name a file inside the active folder"), std::string::npos);
    }
    EXPECT_TRUE(test::fs::is_empty(dir.path()));

    // Names that only begin like a device are files.
    for (std::string name : {"CONSOLE.txt", "COM10.txt", "LPT0.md", "NULL.txt", "xCON.txt", "COM.txt", "AUX_1.md"}) {
        SCOPED_TRACE(name);
        // The content is the name itself, so loading proves that each name led to a file of its
        // own.
        auto saved = save_memo("", name, name, test::settings_for(dir.str(), ""));
        ASSERT_TRUE(saved.ok()) << saved.error_text();
        EXPECT_EQ(load_file(name, settings).value(), name);
    }
}

// Wine neither creates such names nor reports reparse tags for links; both
// paths run on Windows itself.
TEST_F(WindowsMemoStore, UnpairedSurrogateNameIsListedWithAReplacementAndStillRead)
{
    if (test::running_under_wine())
        GTEST_SKIP() << "wine cannot create names with unpaired surrogates";
    std::wstring name = L"2024-04-30_";
    // The surrogate is appended as a number, since a universal character name in a literal may not
    // denote one.
    name += wchar_t(0xD800);
    name += L".txt";
    {
        std::ofstream out(dir.path() / name, std::ios::binary);
        out << "lone";
    }
    ASSERT_TRUE(test::fs::exists(dir.path() / name));
    EXPECT_EQ(list_files(settings), std::vector<std::string>{"2024-04-30_\xEF\xBF\xBD.txt"});
    // The listed name holds U+FFFD and so names no file, which loads as empty text. The search for
    // earlier memos opens the entry by its native name and does get the content.
    EXPECT_EQ(load_file("2024-04-30_\xEF\xBF\xBD.txt", settings).value(), "");
    auto earlier = get_latest_previous_memo(settings);
    ASSERT_TRUE(earlier.ok()) << earlier.error_text();
    EXPECT_EQ(earlier.value(), (MemoPair{"\xEF\xBF\xBD", "lone"}));
}

TEST_F(WindowsMemoStore, LinksAreNoPlainFiles)
{
    if (test::running_under_wine())
        GTEST_SKIP() << "wine lists links without reparse tags";
    write_file(dir / "target.txt", "t");
    ASSERT_TRUE(CreateDirectoryW(native_path(dir / "real").c_str(), nullptr));
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // One link leads to a file and one to a folder, both under names that would make them earlier
    // memos.
    if (!CreateSymbolicLinkW(native_path(dir / "2024-04-30.md").c_str(), native_path(dir / "target.txt").c_str(), kUnprivileged) ||
        !CreateSymbolicLinkW(native_path(dir / "2024-04-29.txt").c_str(), native_path(dir / "real").c_str(),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged))
        GTEST_SKIP() << "creating symbolic links needs developer mode here";
    EXPECT_EQ(list_files(settings), std::vector<std::string>{"target.txt"});
    // The links are no candidates, and "target.txt" carries no date, so the result is the empty
    // pair.
    EXPECT_EQ(get_latest_previous_memo(settings).value(), MemoPair{});

    // Saving through a link writes its target and keeps the link.
    ASSERT_TRUE(save_memo("", "through", std::string("2024-04-30"), test::settings_for(dir.str(), ".md")).ok());
    EXPECT_EQ(test::read_file(dir / "target.txt"), "through");
    EXPECT_TRUE(GetFileAttributesW(native_path(dir / "2024-04-30.md").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace
}  // namespace mirvane
