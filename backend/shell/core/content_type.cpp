/*
 * Chooses the media type of a response from the requested path and the first bytes of the content.
 * The ".svg" ending is decisive; next come the HTML and PNG tests on the bytes, and the other
 * endings count only when neither matches. Whatever remains is labelled text/html. Endings are
 * compared with case, so ".JS" is not ".js".
 */
#include "mirvane/shell/content_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace mirvane::shell {

namespace {

bool ends_with(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool is_png(std::span<const std::uint8_t> bytes)
{
    static constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// An HTML document begins, after blanks and a byte-order mark, with a doctype,
// a comment or one of the tags the sniffing standard lists for HTML.
bool is_html(std::span<const std::uint8_t> bytes)
{
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' ||
                                bytes[i] == '\r' || bytes[i] == '\f'))
        ++i;
    std::string head;
    // Sixteen characters are enough: the longest tag, "<!doctype html", has 14 and needs one more
    // after it. The bytes are unsigned, as tolower requires.
    for (std::size_t j = i; j < bytes.size() && head.size() < 16; ++j)
        head += static_cast<char>(std::tolower(bytes[j]));
    static constexpr std::array<std::string_view, 17> kHtmlTags{
        "<!doctype html", "<html", "<head", "<script", "<iframe", "<h1", "<div", "<font",
        "<table", "<a", "<style", "<title", "<b", "<body", "<br", "<p", "<!--"};
    for (std::string_view tag : kHtmlTags) {
        if (head.starts_with(tag)) {
            if (tag == "<!--")
                return true;
            // The character after the tag keeps "<article>" from passing as "<a"; a document that
            // ends right after the tag does not count.
            if (head.size() > tag.size() && (head[tag.size()] == ' ' || head[tag.size()] == '>'))
                return true;
        }
    }
    return false;
}

}  // namespace

std::string_view content_type(std::string_view requested_path, std::span<const std::uint8_t> bytes)
{
    // Tested before the bytes, because an SVG file may begin with "<!--", which is_html accepts.
    if (ends_with(requested_path, ".svg"))
        return "image/svg+xml";
    if (is_html(bytes))
        return "text/html";
    if (is_png(bytes))
        return "image/png";
    if (ends_with(requested_path, ".js"))
        return "text/javascript";
    if (ends_with(requested_path, ".css"))
        return "text/css";
    if (ends_with(requested_path, ".json"))
        return "application/json";
    return "text/html";
}

}  // namespace mirvane::shell
