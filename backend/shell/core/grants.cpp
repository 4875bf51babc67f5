/*
 * Decides whether a call may run and where it goes. check_call sorts the command by name, and
 * where a grant is needed look_up collects the allow-list entries that fit the call's origin and
 * labels; one is enough. Labels are compared with the patterns by glob_match. A refusal carries
 * finished JSON text.
 */
#include "mirvane/shell/grants.h"

#include "json_text.h"

namespace mirvane::shell {

namespace {

bool any_match(const std::vector<std::string>& patterns, std::string_view label)
{
    for (const std::string& pattern : patterns)
        if (glob_match(pattern, label))
            return true;
    return false;
}

// The name is shown as sent; bytes that are not UTF-8 show as U+FFFD.
std::string refusal(std::string_view command)
{
    return json_string("Command " + std::string(command) + " not allowed by ACL");
}

// An entry must have the call's origin, and then either label may match; an empty pattern list
// matches nothing. The pointers lead into grants and are good only while it is unchanged.
std::vector<const AllowEntry*> look_up(const Grants& grants, std::string_view command,
                                       const CallSource& source)
{
    std::vector<const AllowEntry*> found;
    auto it = grants.allow_list.find(command);
    if (it == grants.allow_list.end())
        return found;
    for (const AllowEntry& entry : it->second) {
        if (entry.origin != source.origin)
            continue;
        if (any_match(entry.window_patterns, source.window_label) ||
            any_match(entry.webview_patterns, source.webview_label))
            found.push_back(&entry);
    }
    return found;
}

}  // namespace

// "*" matches any run of characters, "?" one character; nothing else is special.
bool glob_match(std::string_view pattern, std::string_view text)
{
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        // A "*" is a wildcard even where the text holds a "*" too.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest "*" takes one more character and matching restarts after
            // it. For "a*c" on "abcc", the "c" first meets the third character, the pattern ends
            // too early, and the retry from the fourth succeeds.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

Verdict check_call(const Grants& grants, std::string_view command, const CallSource& source)
{
    // Decided before the lookup, so this command needs no entry in the allow list.
    if (command == kChannelFetchCommand)
        return {Route::Service, {}};
    if (command.starts_with("plugin:")) {
        if (!look_up(grants, command, source).empty())
            return {Route::Service, {}};
        return {Route::Refused, refusal(command)};
    }
    // Without own_grants, local calls to commands outside "plugin:" need no entry; calls of
    // another origin are looked up either way.
    if (source.origin == Origin::Local && !grants.own_grants)
        return {Route::Router, {}};
    if (!look_up(grants, command, source).empty())
        return {Route::Router, {}};
    return {Route::Refused, refusal(command)};
}

}  // namespace mirvane::shell
