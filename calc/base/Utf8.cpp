/*
 * Walks UTF-8 text one code point at a time, and builds a validity test and a fold of full-width
 * forms to ASCII on that walk. One strict decoder judges every sequence that starts outside ASCII:
 * the validity test stops at its first refusal, the stepping read turns a refusal into a
 * replacement and goes on. Nothing is kept between calls; the position belongs to the caller.
 */
#include "base/Utf8.h"

#include <algorithm>

namespace Utf8 {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one sequence, or returns false for anything RFC 3629 forbids:
// overlong forms, surrogates, values past U+10FFFF, cut-off sequences.
bool decode(std::string_view text, std::size_t pos, char32_t &codePoint, std::size_t &length)
{
    // The caller keeps pos below text.size(): the lead byte is read before any length is compared.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        codePoint = lead;
        length = 1;
        return true;
    }
    // The smallest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and so is
    // refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (text.size() - pos < length)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte))
            return false;
        // Six bits a byte: E5 85 83 goes 0x5, 0x145, 0x5143, which is 元.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return codePoint >= minimum && codePoint <= 0x10FFFF &&
           (codePoint < 0xD800 || codePoint > 0xDFFF);
}

} // namespace

bool isValid(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t codePoint = 0;
        std::size_t length = 0;
        if (!decode(text, pos, codePoint, length))
            return false;
        pos += length;
    }
    return true;
}

char32_t next(std::string_view text, std::size_t &pos)
{
    char32_t codePoint = 0;
    std::size_t length = 0;
    if (!decode(text, pos, codePoint, length)) {
        // length may already hold 2 to 4 here, so it is not used: the bytes after the lead may
        // start a good sequence of their own.
        ++pos;
        return Replacement;
    }
    pos += length;
    return codePoint;
}

int displayWidth(char32_t c)
{
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

std::string foldWidth(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            out += text[pos++];
            continue;
        }
        // Kept so that a character that is not folded is copied as its own bytes; an invalid byte
        // also passes through unchanged, not as U+FFFD.
        const std::size_t start = pos;
        const char32_t c = next(text, pos);
        // These forms stand in ASCII order, so one offset serves: U+FF13 gives 0x33, the digit 3.
        if (c >= 0xFF01 && c <= 0xFF5E)
            out += static_cast<char>(c - 0xFF01 + 0x21);
        else if (c == 0x3000 || c == 0x00A0)
            out += ' ';
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}

} // namespace Utf8
