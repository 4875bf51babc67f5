/*
 * Builds the policy header for one page and puts fresh nonces into the page text. compose_policy
 * parses the configured policy into directives, replaces the script placeholders and then the
 * style ones, and adds the same nonces, with the digests, to "script-src" and "style-src". Page
 * and header belong together, as the nonces in one must match those in the other. Directives keep
 * their configured order, with new ones at the end.
 */
#include "mirvane/shell/content_security.h"

#include <algorithm>

namespace mirvane::shell {

namespace {

// Placeholders in a page that are replaced with fresh nonces.
constexpr std::string_view kScriptNoncePlaceholder = "__MIRVANE_SCRIPT_NONCE__";
constexpr std::string_view kStyleNoncePlaceholder = "__MIRVANE_STYLE_NONCE__";

struct Directive {
    std::string name;
    std::vector<std::string> sources;
};

std::string_view trim(std::string_view text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Keeps empty parts, so the result has at least one element even for empty text: "a;" gives "a"
// and "". parse depends on that when it takes words.front().
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::vector<Directive> parse(std::string_view policy)
{
    std::vector<Directive> directives;
    for (const std::string& piece : split(policy, ';')) {
        std::vector<std::string> words = split(trim(piece), ' ');
        Directive directive{words.front(), {}};
        directive.sources.assign(words.begin() + 1, words.end());
        directives.push_back(std::move(directive));
    }
    return directives;
}

// Replaces each placeholder by a fresh number, in order of appearance.
std::vector<std::uint64_t> replace_nonces(std::string& page, std::string_view placeholder,
                                          const NonceSource& next_nonce)
{
    std::vector<std::uint64_t> nonces;
    std::size_t at = 0;
    while ((at = page.find(placeholder, at)) != std::string::npos) {
        std::uint64_t nonce = next_nonce();
        std::string text = std::to_string(nonce);
        page.replace(at, placeholder.size(), text);
        // Resumes after the inserted number, since its length differs from the placeholder's and
        // the new text need not be searched.
        at += text.size();
        nonces.push_back(nonce);
    }
    return nonces;
}

void add_sources(std::vector<Directive>& directives, std::string_view name,
                 const std::vector<std::uint64_t>& nonces, const std::vector<std::string>& digests)
{
    // A script-src or style-src that was absent would, once added, replace default-src for its
    // kind of content, so with no nonces or digests the policy stays as configured.
    if (nonces.empty() && digests.empty())
        return;
    auto it = std::find_if(directives.begin(), directives.end(),
                           [&](const Directive& d) { return d.name == name; });
    if (it == directives.end()) {
        directives.push_back({std::string(name), {}});
        // push_back may move the elements and invalidate the iterator, so it is taken anew.
        it = directives.end() - 1;
    }
    auto& sources = it->sources;
    // Added once, so that files from the page's own origin are still allowed next to the nonces.
    // With nonces 7 and 9 and no digests, a missing script-src becomes "script-src 'self'
    // 'nonce-7' 'nonce-9'".
    if (std::find(sources.begin(), sources.end(), "'self'") == sources.end())
        sources.emplace_back("'self'");
    for (std::uint64_t nonce : nonces)
        sources.push_back("'nonce-" + std::to_string(nonce) + "'");
    // Digest sources go in unchanged, so they must already carry their quotes.
    sources.insert(sources.end(), digests.begin(), digests.end());
}

}  // namespace

PolicyAnswer compose_policy(std::string_view configured_policy, std::string page_text,
                            const std::vector<CspDigest>& digests, const NonceSource& next_nonce)
{
    std::vector<Directive> directives = parse(configured_policy);
    std::vector<std::string> script_digests, style_digests;
    for (const CspDigest& digest : digests)
        (digest.kind == DigestKind::Script ? script_digests : style_digests).push_back(digest.source);

    auto script_nonces = replace_nonces(page_text, kScriptNoncePlaceholder, next_nonce);
    add_sources(directives, "script-src", script_nonces, script_digests);
    auto style_nonces = replace_nonces(page_text, kStyleNoncePlaceholder, next_nonce);
    add_sources(directives, "style-src", style_nonces, style_digests);

    std::string header;
    for (const Directive& directive : directives) {
        // The empty piece after a final ";" names nothing.
        if (directive.name.empty() && directive.sources.empty())
            continue;
        if (!header.empty())
            header += "; ";
        header += directive.name;
        for (const std::string& source : directive.sources)
            header += " " + source;
    }
    return {std::move(page_text), std::move(header)};
}

}  // namespace mirvane::shell
