#pragma once

// Shared helpers of the store and router tests: settings for a folder, an
// environment variable for one scope, and a call of the router.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_settings.h"
#include "command_call.h"
#include "recording_channel.h"
#include "result.h"
#include "temp_dir.h"

namespace mirvane::test {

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

// What the router did with one call: whether it knew the name, and its answers.
struct Routed {
    bool known = false;
    Answers answers;
};

inline Routed call(const std::string& name, Payload payload, std::string identifier = "com.mirvane.app")
{
    auto answers = std::make_shared<Answers>();
    bool known = dispatch_command(CommandCall{name, std::move(payload), AppHandle{std::move(identifier)},
                                              recorder(answers)});
    return {known, *answers};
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
