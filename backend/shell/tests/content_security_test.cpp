/*
 * Checks how compose_policy() joins a fixed policy, the digests of scripts and styles, and nonces
 * into one header, and how it writes the same nonces into the page. Expected headers are compared
 * as whole strings, so the order of directives and sources matters too.
 */
#include "mirvane/shell/content_security.h"

#include <gtest/gtest.h>

namespace mirvane::shell {
namespace {

constexpr std::string_view kPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: https:;";

CspDigest script(std::string source)
{
    return {DigestKind::Script, std::move(source)};
}

NonceSource counting(std::uint64_t first)
{
    // mutable lets each call advance the lambda's own counter, so the nonces can be foretold:
    // counting(7) gives 7, 8, 9.
    return [next = first]() mutable { return next++; };
}

TEST(ContentSecurity, AppendsEveryScriptDigestAfterSelf)
{
    auto answer = compose_policy(kPolicy, "<html></html>",
                                 {script("'sha256-A='"), script("'sha256-B='"), script("'sha256-inline='")},
                                 counting(1));
    // The digests keep the order they were passed in, and the policy's closing semicolon is gone.
    EXPECT_EQ(answer.header,
              "default-src 'self'; script-src 'self' 'sha256-A=' 'sha256-B=' 'sha256-inline='; "
              "style-src 'self' 'unsafe-inline'; img-src 'self' data: https:");
    EXPECT_EQ(answer.page_text, "<html></html>");
}

TEST(ContentSecurity, WithoutDigestsOrNoncesKeepsThePolicy)
{
    auto answer = compose_policy(kPolicy, "<p>", {}, counting(1));
    EXPECT_EQ(answer.header,
              "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: https:");
}

TEST(ContentSecurity, ReplacesNoncePlaceholdersInOrder)
{
    std::string page = "<script nonce=\"__MIRVANE_SCRIPT_NONCE__\"></script>"
                       "<style nonce=\"__MIRVANE_STYLE_NONCE__\"></style>"
                       "<script nonce=\"__MIRVANE_SCRIPT_NONCE__\"></script>";
    // Script placeholders are numbered before style ones: the scripts take 7 and 8, and the style
    // between them takes 9.
    auto answer = compose_policy("default-src 'self'", page, {{DigestKind::Style, "'sha256-S='"}}, counting(7));
    EXPECT_EQ(answer.page_text,
              "<script nonce=\"7\"></script><style nonce=\"9\"></style><script nonce=\"8\"></script>");
    // Missing directives are made, with 'self' first.
    EXPECT_EQ(answer.header,
              "default-src 'self'; script-src 'self' 'nonce-7' 'nonce-8'; style-src 'self' 'nonce-9' 'sha256-S='");
}

TEST(ContentSecurity, AddsSelfOnlyWhereItIsMissing)
{
    // The directive exists but lacks 'self', which is added behind the present source and before
    // the digest.
    auto answer = compose_policy("script-src https://cdn.example", "", {script("'sha256-A='")}, counting(1));
    EXPECT_EQ(answer.header, "script-src https://cdn.example 'self' 'sha256-A='");
}

}  // namespace
}  // namespace mirvane::shell
