#pragma once

// Shared helpers of the store and router tests: a real temporary folder,
// file helpers, and a recording answer channel for the router.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app_settings.h"
#include "command_call.h"
#include "result.h"

namespace mirvane::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        for (;;) {
            m_path = fs::temp_directory_path() / ("mirvane-test-" + std::to_string(random()));
            if (fs::create_directory(m_path))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::vector<std::string> folder_names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Settings whose active folder is the given one.
inline AppSettings settings_for(const std::string& folder, std::string extension = ".txt")
{
    AppSettings settings = default_settings();
    settings.save_paths = {folder};
    settings.extension = std::move(extension);
    return settings;
}

// Sets an environment variable for one scope, restoring the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// What the router answered on one call.
struct Answered {
    bool known = false;
    int answers = 0;
    bool resolved = false;
    std::string json_text;
};

class RecordingChannel : public AnswerChannel {
public:
    explicit RecordingChannel(Answered& out) : m_out(out) {}
    void resolve(std::string json_text) override
    {
        ++m_out.answers;
        m_out.resolved = true;
        m_out.json_text = std::move(json_text);
    }
    void reject(std::string json_text) override
    {
        ++m_out.answers;
        m_out.resolved = false;
        m_out.json_text = std::move(json_text);
    }

private:
    Answered& m_out;
};

inline Answered call(const std::string& name, Payload payload, std::string identifier = "com.mirvane.app")
{
    Answered out;
    CommandCall c{name, std::move(payload), AppHandle{std::move(identifier)},
                  std::make_unique<RecordingChannel>(out)};
    out.known = dispatch_command(std::move(c));
    return out;
}

template <typename T>
::testing::AssertionResult failed_with(const Result<T>& result, const std::string& text)
{
    if (result.ok())
        return ::testing::AssertionFailure() << "succeeded, expected failure: " << text;
    if (result.error_text() != text)
        return ::testing::AssertionFailure() << "failed with \"" << result.error_text() << "\", expected \""
                                             << text << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace mirvane::test
