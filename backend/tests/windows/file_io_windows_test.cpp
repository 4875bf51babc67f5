/*
 * Exercises the Windows file layer against real temporary folders: path joining and long-path
 * conversion, reading, replacing a file through a temporary neighbour, creating folders and the
 * local date. Failures are compared by their Windows error code, so the tests also fix which code
 * a caller gets to see. Fixtures are mostly made with direct Win32 calls or the test helpers,
 * which keeps the setup apart from the functions under test. The replace tests also look through
 * the folder afterwards, because a stray temporary file would otherwise go unnoticed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "platform/os_error_windows.h"
#include "platform/platform.h"
#include "platform/win32_path_windows.h"
#include "windows_test_support.h"

namespace mirvane::platform {
namespace {

using test::failed_with_os_error;
using test::TempDir;
using test::native_path;

// An existing trailing separator of either kind is kept and none is added, and slashes are not
// rewritten.
TEST(WindowsPaths, JoinAndParent)
{
    EXPECT_EQ(join_path("C:\\memo", "a.txt"), "C:\\memo\\a.txt");
    EXPECT_EQ(join_path("C:\\memo\\", "a.txt"), "C:\\memo\\a.txt");
    EXPECT_EQ(join_path("C:/memo/", "a.txt"), "C:/memo/a.txt");

    struct Case {
        std::string path;
        std::string parent;
    };
    // The parent of a top-level entry keeps the root's separator: "C:\memo" gives "C:\", since a
    // bare "C:" would mean the current folder on that drive. A name without a separator has the
    // empty string as its parent.
    const std::vector<Case> cases = {
        {"C:\\Users\\u\\AppData\\Roaming\\com.mirvane.app\\settings.json",
         "C:\\Users\\u\\AppData\\Roaming\\com.mirvane.app"},
        {"C:/memo/a.txt", "C:/memo"},
        {"C:\\memo", "C:\\"},
        {"\\memo", "\\"},
        {"\\\\server\\share\\memo", "\\\\server\\share"},
        {"memo.txt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(parent_folder(c.path), c.parent);
    }
}

// Wine takes long paths in either form, so the form itself is checked here;
// Windows without a long-path policy takes only the extended one.
TEST(WindowsPaths, LongPathsTakeTheExtendedForm)
{
    const std::string a(150, 'a');
    const std::string b(150, 'b');
    struct Case {
        std::string path;
        std::wstring win32;
    };
    // Two parts of 150 characters push a path past 300, over the 260 limit. Windows does not
    // normalise a path behind "\\?\", so slashes must be turned and "." and ".." resolved first:
    // "/./x/../" shrinks to a single "\". Network paths take the "UNC\" variant, and a path
    // already in extended form gets no second prefix.
    const std::vector<Case> cases = {
        {"C:\\memo\\a.txt", L"C:\\memo\\a.txt"},
        {"C:/memo/./a.txt", L"C:/memo/./a.txt"},  // short: the system resolves it
        {"C:\\" + a + "\\" + b, L"\\\\?\\C:\\" + test::native_path(a).native() + L"\\" + test::native_path(b).native()},
        {"C:/" + a + "/./x/../" + b, L"\\\\?\\C:\\" + test::native_path(a).native() + L"\\" + test::native_path(b).native()},
        {"\\\\server\\share\\" + a + "\\" + b,
         L"\\\\?\\UNC\\server\\share\\" + test::native_path(a).native() + L"\\" + test::native_path(b).native()},
        {"\\\\?\\C:\\" + a + "\\" + b, L"\\\\?\\C:\\" + test::native_path(a).native() + L"\\" + test::native_path(b).native()},
    };
    for (const auto& c : cases) {
        // Only the start of the path is traced, as the long ones differ little in their 300
        // characters.
        SCOPED_TRACE(c.path.substr(0, 20));
        EXPECT_TRUE(win32_path(c.path) == c.win32) << test::utf8_path(win32_path(c.path));
    }
}

TEST(WindowsErrors, SystemMessageThenTheCode)
{
    // ERROR_ACCESS_DENIED is 5. The wording depends on the system's language, so only the suffix,
    // a non-empty message before it and the absence of a line break are checked; system messages
    // normally end in one.
    std::string text = os_error_text(ERROR_ACCESS_DENIED);
    EXPECT_TRUE(text.ends_with(" (os error 5)")) << text;
    EXPECT_GT(text.size(), std::string(" (os error 5)").size()) << "no system message: " << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
}

TEST(WindowsFiles, ReadsBytesUnchanged)
{
    TempDir dir;
    // The byte order mark and the mixed line endings show that reading neither strips a mark nor
    // translates CRLF, as a text-mode stream would.
    test::write_file(dir / "a.txt", "\xEF\xBB\xBFline\r\nline\n");
    auto text = read_text_file(dir.str(), "a.txt");
    ASSERT_TRUE(text.ok()) << text.error_text();
    EXPECT_EQ(text.value(), "\xEF\xBB\xBFline\r\nline\n");
}

TEST(WindowsFiles, ReadFailures)
{
    TempDir dir;
    // A folder with a memo's extension: opening it as a file is refused with access denied, which
    // differs from the codes for a missing file and a missing parent folder below.
    CreateDirectoryW(native_path(dir / "sub.txt").c_str(), nullptr);
    test::write_file(dir / "bad.txt", "ok\x80");
    EXPECT_TRUE(failed_with_os_error(read_text_file(dir.str(), "missing.txt"), ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(failed_with_os_error(read_text_file(dir / "gone", "a.txt"), ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(failed_with_os_error(read_text_file(dir.str(), "sub.txt"), ERROR_ACCESS_DENIED));
    auto bad = read_text_file(dir.str(), "bad.txt");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error_text(), "stream did not contain valid UTF-8");
}

TEST(WindowsFiles, PathExists)
{
    TempDir dir;
    test::write_file(dir / "a.txt", "a");
    EXPECT_TRUE(path_exists(dir / "a.txt"));
    EXPECT_TRUE(path_exists(dir.str()));
    EXPECT_FALSE(path_exists(dir / "b.txt"));
    EXPECT_FALSE(path_exists(dir / "nowhere\\b.txt"));
    EXPECT_FALSE(path_exists(""));
    // The explicit length keeps the zero byte inside the string. Such a path must count as not
    // existing.
    EXPECT_FALSE(path_exists(std::string("a\0b", 3)));
}

TEST(WindowsReplace, CreatesThenReplacesAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string target = dir / "2024-05-01.txt";
    // The contents get shorter from save to save, so a tail of the longer text would show if the
    // old file were overwritten without being cut.
    ASSERT_TRUE(replace_file(dir.str(), "2024-05-01.txt", "first, and longer").ok());
    EXPECT_EQ(test::read_file(target), "first, and longer");
    ASSERT_TRUE(replace_file(dir.str(), "2024-05-01.txt", "second").ok());
    EXPECT_EQ(test::read_file(target), "second");
    ASSERT_TRUE(replace_file(dir.str(), "2024-05-01.txt", "").ok());
    EXPECT_EQ(test::read_file(target), "");

    std::vector<std::string> names;
    for (const auto& entry : test::fs::directory_iterator(dir.path()))
        names.push_back(test::utf8_path(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{"2024-05-01.txt"});
}

TEST(WindowsReplace, TemporaryNameIsBesideTheTargetAndNoMemo)
{
    // The name is a pure function of the target: the same target gives the same name, so a later
    // save finds a leftover again, and two memos do not share one. It must not end like a memo, or
    // a leftover could be listed as one.
    std::string temporary = temporary_path_for("C:\\memo\\2024-05-01.txt");
    EXPECT_EQ(parent_folder(temporary), "C:\\memo");
    EXPECT_FALSE(temporary.ends_with(".txt") || temporary.ends_with(".md")) << temporary;
    EXPECT_EQ(temporary, temporary_path_for("C:\\memo\\2024-05-01.txt"));
    EXPECT_NE(temporary, temporary_path_for("C:\\memo\\2024-05-02.txt"));
}

TEST(WindowsReplace, ReusesALeftoverTemporaryFile)
{
    TempDir dir;
    const std::string target = dir / "a.txt";
    const std::string leftover = temporary_path_for(target);
    test::write_file(leftover, "half of an older sa");
    // CREATE_ALWAYS on an existing hidden file fails with access denied unless the hidden
    // attribute is passed too, so this leftover is harder to reuse than an ordinary one.
    SetFileAttributesW(native_path(leftover).c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(replace_file(dir.str(), "a.txt", "new").ok());
    EXPECT_EQ(test::read_file(target), "new");
    EXPECT_FALSE(test::exists(leftover));
}

TEST(WindowsReplace, EntriesOnTheTemporaryNameAreRemovedNeverWrittenThrough)
{
    TempDir dir;
    TempDir outside;
    const std::string target = dir / "a.txt";
    const std::string temporary = temporary_path_for(target);
    const std::string victim = outside / "victim.txt";
    // Each plant puts something on the temporary name before the save. A hard link is the risky
    // one: both names share one file, so writing to the temporary name would change the victim
    // outside the folder.
    struct Case {
        const char* label;
        std::function<void()> plant;
        bool left;  // cannot be removed, so stays beside the memo
    };
    // An ASSERT inside a lambda leaves only the lambda. The outer test goes on, though it is
    // already marked as failed.
    const std::vector<Case> cases = {
        {"a hard link to a file outside",
         [&] { ASSERT_TRUE(CreateHardLinkW(native_path(temporary).c_str(), native_path(victim).c_str(), nullptr)); }, false},
        {"an empty folder", [&] { ASSERT_TRUE(CreateDirectoryW(native_path(temporary).c_str(), nullptr)); }, false},
        {"a folder that holds a file",
         [&] {
             ASSERT_TRUE(CreateDirectoryW(native_path(temporary).c_str(), nullptr));
             test::write_file(temporary + "\\inside", "kept");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both files are written anew for each case, because the victim is removed at the end of
        // the loop and the target holds the last save.
        test::write_file(victim, "victim");
        test::write_file(target, "old");
        c.plant();
        // The save has to succeed even when the folder with a file in it still occupies the
        // temporary name.
        auto saved = replace_file(dir.str(), "a.txt", "new");
        ASSERT_TRUE(saved.ok()) << saved.error_text();
        EXPECT_EQ(test::read_file(target), "new");
        EXPECT_EQ(test::read_file(victim), "victim");
        EXPECT_EQ(test::exists(temporary), c.left);
        // Counts whatever is not the planted entry. Only a.txt may remain, so a temporary file
        // under some other name would raise the count to 2.
        std::size_t entries = 0;
        for (const auto& entry : test::fs::directory_iterator(dir.path()))
            entries += entry.path() != test::native_path(temporary);
        EXPECT_EQ(entries, 1u) << "a temporary file was left";
        std::error_code ignored;
        // Frees the temporary name for the next plant. The error_code overloads keep an already
        // missing entry from throwing.
        test::fs::remove_all(native_path(temporary), ignored);
        test::fs::remove(native_path(victim), ignored);
    }
}

TEST(WindowsReplace, HiddenFileStaysHidden)
{
    TempDir dir;
    const std::string target = dir / "hidden.txt";
    test::write_file(target, "old");
    // A newly created file does not inherit this attribute, so replacing the target has to carry
    // it over.
    ASSERT_TRUE(SetFileAttributesW(native_path(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(replace_file(dir.str(), "hidden.txt", "new").ok());
    EXPECT_EQ(test::read_file(target), "new");
    EXPECT_TRUE(GetFileAttributesW(native_path(target).c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(WindowsReplace, Failures)
{
    TempDir dir;
    // Saving does not create the missing folder; the caller gets the path error.
    EXPECT_TRUE(failed_with_os_error(replace_file(dir / "gone", "a.txt", "x"), ERROR_PATH_NOT_FOUND));

    // A folder where the file should be: refused, and the folder stays.
    CreateDirectoryW(native_path(dir / "settings.json").c_str(), nullptr);
    EXPECT_TRUE(failed_with_os_error(replace_file(dir.str(), "settings.json", "x"), ERROR_ACCESS_DENIED));
    EXPECT_TRUE(GetFileAttributesW(native_path(dir / "settings.json").c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    // A read-only file is left as it was.
    const std::string locked = dir / "locked.txt";
    test::write_file(locked, "old");
    ASSERT_TRUE(SetFileAttributesW(native_path(locked).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(failed_with_os_error(replace_file(dir.str(), "locked.txt", "new"), ERROR_ACCESS_DENIED));
    EXPECT_EQ(test::read_file(locked), "old");
    SetFileAttributesW(native_path(locked).c_str(), FILE_ATTRIBUTE_NORMAL);

    std::vector<std::string> names;
    for (const auto& entry : test::fs::directory_iterator(dir.path()))
        names.push_back(test::utf8_path(entry.path().filename()));
    // Directory iteration has no promised order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"locked.txt", "settings.json"})) << "a temporary file was left";
}

TEST(WindowsFolders, CreatesEveryMissingFolder)
{
    TempDir dir;
    ASSERT_TRUE(create_folders(dir / "a\\b\\c").ok());
    EXPECT_TRUE(GetFileAttributesW(native_path(dir / "a\\b\\c").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // Repeating the call must succeed, so callers need not check for the folder first.
    EXPECT_TRUE(create_folders(dir / "a\\b\\c").ok()) << "an existing folder is no failure";

    // Past MAX_PATH too.
    const std::string deep = dir / (std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\" + std::string(120, 'c'));
    ASSERT_TRUE(create_folders(deep).ok());
    // This direct call needs the extended prefix itself, or it could fail on the length alone.
    EXPECT_TRUE(GetFileAttributesW((L"\\\\?\\" + native_path(deep).native()).c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    test::write_file(dir / "file", "x");
    // "Already exists" counts as success only for a folder. A file on that name is an error, and
    // so is a folder asked for below that file.
    EXPECT_TRUE(failed_with_os_error(create_folders(dir / "file"), ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(create_folders(dir / "file\\below").ok());
}

// Asks Windows directly, as the reference that does not depend on TZ.
std::string system_local_date()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
    return text;
}

// The C library would follow TZ; the two zones are 26 hours apart, so at
// least one of them differs from the system's date.
TEST(WindowsLocalDate, IsTheSystemsLocalDateWhateverTzSays)
{
    // TZ counts westward as positive, so "AAA-14" is 14 hours ahead of UTC and "BBB+12" 12 hours
    // behind. The empty value removes the variable and comes last, so no zone stays set for later
    // tests.
    for (const char* tz : {"AAA-14", "BBB+12", ""}) {
        SCOPED_TRACE(tz);
        ASSERT_EQ(_putenv_s("TZ", tz), 0);
        // The reference is read before and, if needed, after the call: when midnight passes in
        // between, either date is right.
        std::string before = system_local_date();
        std::string local = local_date_today();
        EXPECT_TRUE(local == before || local == system_local_date()) << local;
    }
}

}  // namespace
}  // namespace mirvane::platform
