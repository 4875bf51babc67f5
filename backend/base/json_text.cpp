/*
 * Builds quoted JSON strings, and arrays of them, by appending to a caller's buffer; the two
 * functions that return a string reserve room and call the appending ones. Text passes a UTF-8
 * check before the escaping loop, which can then work byte by byte.
 */
#include "json_text.h"

#include "utf8.h"

namespace mirvane {

void append_json_string(std::string& out, std::string_view text)
{
    // Error texts may carry a name as the page or the file system spelled it.
    if (!utf8::is_valid(text)) {
        // The repaired copy is valid UTF-8, so this recursion goes one level deep.
        append_json_string(out, utf8::to_text_lossy(text));
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes of multi-byte characters are 0x80 or more, so they stay in the run uncut.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\t': out.append("\\t"); break;
        case '\n': out.append("\\n"); break;
        case '\f': out.append("\\f"); break;
        case '\r': out.append("\\r"); break;
        default:
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    out.append(text.substr(run));
    out.push_back('"');
}

std::string json_string(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    append_json_string(out, text);
    return out;
}

void append_json_string_array(std::string& out, const std::vector<std::string>& texts)
{
    out.push_back('[');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i != 0)
            out.push_back(',');
        append_json_string(out, texts[i]);
    }
    out.push_back(']');
}

std::string json_string_array(const std::vector<std::string>& texts)
{
    // Two brackets, then two quotes and a comma for each text; escapes may outgrow this, which
    // costs a reallocation.
    std::size_t size = 2;
    for (const auto& text : texts)
        size += text.size() + 3;
    std::string out;
    out.reserve(size);
    append_json_string_array(out, texts);
    return out;
}

}  // namespace mirvane
