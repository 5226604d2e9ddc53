#include "TextEncoding.h"

#include "Utf8.h"

#include <algorithm>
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

// UTF-16 saved without its mark: a statement's digits, separators and line
// ends are ASCII, so every other byte is zero, on the odd bytes in
// little-endian order and on the even ones in big-endian. Neither UTF-8 nor
// GB18030 text holds a zero byte.
const char *utf16WithoutMark(std::string_view bytes)
{
    if (bytes.size() < 2)
        return nullptr;
    const std::size_t sample = std::min<std::size_t>(bytes.size(), 4096);
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t i = 0; i < sample; ++i)
        (i % 2 == 0 ? zeroEven : zeroOdd) += bytes[i] == '\0';
    const std::size_t half = sample / 2;
    if (zeroOdd * 4 >= half && zeroEven * 16 < zeroOdd)
        return "UTF-16LE";
    if (zeroEven * 4 >= half && zeroOdd * 16 < zeroEven)
        return "UTF-16BE";
    return nullptr;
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
    // A last byte of half a character is a file cut short, and dropped.
    if (const char *encoding = utf16WithoutMark(bytes))
        return convert(encoding, bytes.substr(0, bytes.size() - bytes.size() % 2));
    if (Utf8::isValid(bytes))
        return std::string(bytes);
    return gb18030ToUtf8(bytes);
}
