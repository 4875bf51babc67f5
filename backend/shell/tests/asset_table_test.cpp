/*
 * Exercises the way from a request URL to a served body and its type: the path is cut out of the
 * URL, turned into a table key and looked up with fallbacks to the page, and the stored Brotli
 * stream is decoded. The tables are built at run time from short texts compressed on the spot, so
 * results can be compared as plain text. Path extraction, type choice and decoding are also tested
 * apart, with odd or failing input.
 */
#include "mirvane/shell/asset_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <list>

#include "mirvane/shell/brotli_stream.h"
#include "mirvane/shell/content_type.h"

namespace mirvane::shell {
namespace {

std::vector<std::uint8_t> compress(std::string_view text)
{
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    // The encoder reads size as the room in out and writes back the number of bytes used, which is
    // why out is cut to it afterwards.
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                                      text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                      out.data()));
    out.resize(size);
    return out;
}

std::string text_of(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A small front-end; the streams live as long as the table.
class Frontend {
public:
    // Key and stream go into lists because a list does not move its elements when it grows, so an
    // entry that refers to them stays good after later calls; a vector could move them.
    Frontend& add(std::string key, std::vector<std::uint8_t> stream)
    {
        m_keys.push_back(std::move(key));
        m_streams.push_back(std::move(stream));
        m_table.assets.push_back({m_keys.back(), m_streams.back()});
        // Sorting after each call keeps the keys in ascending byte order, whatever order a test
        // adds them in.
        std::sort(m_table.assets.begin(), m_table.assets.end(),
                  [](const AssetEntry& a, const AssetEntry& b) { return a.key < b.key; });
        return *this;
    }
    Frontend& add(std::string key, std::string_view text) { return add(std::move(key), compress(text)); }
    const EmbeddedFrontend& table() const { return m_table; }

private:
    std::list<std::string> m_keys;
    std::list<std::vector<std::uint8_t>> m_streams;
    EmbeddedFrontend m_table;
};

Frontend sample()
{
    Frontend frontend;
    // The last entry takes the overload for raw bytes and skips compress(), so the table holds a
    // stream that cannot be decoded.
    frontend.add("/index.html", "<!doctype html><html>page</html>")
        .add("/_app/version.json", R"({"version":"1"})")
        .add("/_app/immutable/start.js", "export {};")
        .add("/about.html", "<!doctype html>about")
        .add("/docs/index.html", "<!doctype html>docs")
        .add("/logo.svg", "<svg></svg>")
        .add("/corrupt.js", std::vector<std::uint8_t>{0x1b, 0xff, 0x00, 0x12, 0x34});
    return frontend;
}

TEST(AssetLookup, FindsEntriesAndFallsBackToThePage)
{
    Frontend frontend = sample();
    struct Case {
        std::string path;
        std::string key;
    };
    // Worked through: "/docs/" loses its last slash, finds neither "/docs" nor "/docs.html" and
    // ends at "/docs/index.html"; "/settings" misses at each of these steps and gets the page.
    const Case cases[] = {
        // the page itself
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/index.html", "/index.html"},
        // fallbacks: ".html", "/index.html", then the page
        {"/index", "/index.html"},
        {"/about", "/about.html"},
        {"/docs", "/docs/index.html"},
        {"/docs/", "/docs/index.html"},
        {"/settings", "/index.html"},
        {"/no/such/file.js", "/index.html"},
        {"/_app/", "/index.html"},
        // percent-decoding comes before the key is formed
        {"/_app%2Fversion.json", "/_app/version.json"},
        {"/%5Fapp/version.json", "/_app/version.json"},
        {"/%FF", "/index.html"},
        // folders written with backslashes, doubled or "." components
        {"/_app\\immutable\\start.js", "/_app/immutable/start.js"},
        {"//_app/./immutable//start.js", "/_app/immutable/start.js"},
        // ".." stays in the key and matches nothing
        {"/_app/immutable/../version.json", "/index.html"},
        // a corrupt stream counts as missing
        {"/corrupt.js", "/index.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto asset = lookup_asset(frontend.table(), c.path);
        ASSERT_TRUE(asset.ok()) << asset.error_text();
        EXPECT_EQ(asset.value().key, c.key);
    }
    EXPECT_EQ(text_of(lookup_asset(frontend.table(), "/_app/version.json").value().bytes), R"({"version":"1"})");
}

TEST(AssetLookup, FailsOnlyWithoutAUsablePage)
{
    Frontend missing;
    missing.add("/app.js", "x");
    // The error names the path as asked for, without its outer slashes, and not the page that was
    // tried last; an empty path is named as index.html.
    auto asset = lookup_asset(missing.table(), "/settings/");
    ASSERT_FALSE(asset.ok());
    EXPECT_EQ(asset.error_text(), "asset not found: settings");
    EXPECT_EQ(lookup_asset(missing.table(), "").error_text(), "asset not found: index.html");

    Frontend corrupt;
    corrupt.add("/index.html", std::vector<std::uint8_t>{0x00, 0x01, 0x02});
    EXPECT_EQ(lookup_asset(corrupt.table(), "/").error_text(), "asset not found: index.html");
}

TEST(RequestPath, TakesThePathAfterTheOriginWithoutQueryOrFragment)
{
    // A URL with another origin gives an empty path, as does a bare origin, and lookup_asset()
    // turns an empty path into the page.
    const std::pair<std::string, std::string> cases[] = {
        {"mirvane://localhost/index.html", "/index.html"},
        {"mirvane://localhost/settings?tab=2", "/settings"},
        {"mirvane://localhost/_app/start.js#top", "/_app/start.js"},
        {"mirvane://localhost/a?b#c", "/a"},
        {"mirvane://localhost", ""},
        {"mirvane://localhost?x", ""},
        {"https://example.com/index.html", ""},
    };
    for (const auto& [url, path] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(request_path(url), path);
    }
    Frontend frontend = sample();
    EXPECT_EQ(lookup_asset(frontend.table(), request_path("mirvane://localhost/_app/version.json?v=3")).value().key,
              "/_app/version.json");
}

TEST(ContentType, SniffsPagesAndImagesElseUsesTheRequestedExtension)
{
    auto bytes = [](std::string_view text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
    struct Case {
        std::string path;
        std::vector<std::uint8_t> body;
        std::string type;
    };
    // Leading white space and upper case do not hide a doctype. The SVG row keeps its type
    // although its body starts with an html tag, and an unknown or absent extension ends at
    // text/html.
    const Case cases[] = {
        {"index.html", bytes("<!doctype html><html></html>"), "text/html"},
        {"settings", bytes("\n  <!DOCTYPE html>"), "text/html"},
        // a fallback to the page is typed as HTML although the path says ".js"
        {"no/such.js", bytes("<!doctype html>"), "text/html"},
        {"favicon.png", png, "image/png"},
        {"_app/start.js", bytes("export {};"), "text/javascript"},
        {"_app/style.css", bytes("body{}"), "text/css"},
        {"_app/version.json", bytes("{}"), "application/json"},
        {"logo.svg", bytes("<html>"), "image/svg+xml"},
        {"notes.xyz", bytes("plain"), "text/html"},
        {"README", bytes("plain"), "text/html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(content_type(c.path, c.body), c.type);
    }
}

TEST(BrotliStream, DecodesThroughSmallWindowsAndRefusesBrokenStreams)
{
    // 7919 and 10007 share no factor, so the first 10007 numbers all differ and the text does not
    // collapse into a short repeat.
    std::string big;
    for (int i = 0; big.size() < 50000; ++i)
        big += std::to_string(i * 7919 % 10007) + ",";
    auto stream = compress(big);
    auto decoded = decode_brotli(stream);
    ASSERT_TRUE(decoded.ok()) << decoded.error_text();
    EXPECT_EQ(text_of(decoded.value()), big);

    // Half a stream, a stream with one byte too many and an empty one must each fail, so decoding
    // has to end exactly at the last input byte.
    auto truncated = stream;
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(decode_brotli(truncated).ok());
    auto trailing = stream;
    trailing.push_back(0);
    EXPECT_FALSE(decode_brotli(trailing).ok());
    EXPECT_FALSE(decode_brotli({}).ok());
}

}  // namespace
}  // namespace mirvane::shell
