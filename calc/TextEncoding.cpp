/*
 * Works out a text's encoding from its first bytes and returns it as UTF-8, through iconv where a
 * conversion is needed. The tests run from the surest sign to the weakest: a byte-order mark, then
 * valid UTF-8, then GB18030 for what remains.
 */
#include "TextEncoding.h"

#include "Utf8.h"

#include <cerrno>
#include <iconv.h>

namespace {

std::optional<std::string> convert(const char *from, std::string_view bytes)
{
    iconv_t converter = iconv_open("UTF-8", from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    // Chinese text grows by half going from two-byte GB codes to three-byte UTF-8.
    out.resize(bytes.size() * 2 + 16);
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    // An offset, not a pointer, because growing `out` may move its buffer.
    std::size_t written = 0;
    bool failed = false;
    while (inLeft > 0) {
        char *outPtr = out.data() + written;
        std::size_t outLeft = out.size() - written;
        const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        written = out.size() - outLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        // On E2BIG iconv has already moved `in` past what it converted, so the loop goes on from
        // there with a larger buffer. Other errors drop the whole text.
        if (errno != E2BIG) {
            failed = true;
            break;
        }
        out.resize(out.size() * 2);
    }
    iconv_close(converter);
    if (failed)
        return std::nullopt;
    out.resize(written);
    return out;
}

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<std::string> gb18030ToUtf8(std::string_view bytes)
{
    return convert("GB18030", bytes);
}

std::optional<std::string> decodeToUtf8(std::string_view bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        if (!Utf8::isValid(bytes))
            return std::nullopt;
        return std::string(bytes);
    }
    if (startsWith(bytes, "\xFF\xFE"))
        return convert("UTF-16LE", bytes.substr(2));
    if (startsWith(bytes, "\xFE\xFF"))
        return convert("UTF-16BE", bytes.substr(2));
    // Must come before GB18030, which would also accept many UTF-8 texts and turn them into wrong
    // characters.
    if (Utf8::isValid(bytes))
        return std::string(bytes);
    return gb18030ToUtf8(bytes);
}
