// A CSV or text file's bytes in each encoding a statement comes in: the
// first byte picks one, and the rest is the text (UTF-8) put into it.
#include "StatementChecks.h"
#include "StatementReader.h"

#include <iconv.h>

namespace {

std::string converted(const char *to, std::string_view text)
{
    iconv_t converter = iconv_open(to, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    std::string out(text.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(text.data());
    char *outPtr = out.data();
    std::size_t inLeft = text.size(), outLeft = out.size();
    // What cannot be converted is cut off there: the reader still gets bytes.
    iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::string bytes;
    switch (data[0] % 7) {
    case 0:
        bytes = text; // as they are, whatever they are
        break;
    case 1:
        bytes = "\xEF\xBB\xBF" + std::string(text);
        break;
    case 2:
        bytes = converted("GB18030", text);
        break;
    case 3:
        bytes = "\xFF\xFE" + converted("UTF-16LE", text);
        break;
    case 4:
        bytes = "\xFE\xFF" + converted("UTF-16BE", text);
        break;
    case 5:
        bytes = converted("UTF-16LE", text);
        break;
    default:
        bytes = converted("UTF-16BE", text);
        break;
    }
    // Workbooks have a driver of their own.
    if (bytes.rfind("\xD0\xCF\x11\xE0", 0) == 0)
        return 0;
    checkReading(Reconcile::readStatementBytes(bytes));
    return 0;
}
