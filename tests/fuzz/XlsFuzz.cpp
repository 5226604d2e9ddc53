// An Excel 97–2003 workbook's bytes, read in its child process as a file
// the clerk opened would be; the child's memory is held to what its cells
// need.
#include "StatementChecks.h"
#include "StatementReader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    // Only a workbook's signature leads to the workbook reader.
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (size >= 8 && std::memcmp(data, bytes.data(), 8) == 0)
        bytes.clear();
    bytes.append(reinterpret_cast<const char *>(data), size);
    checkReading(Reconcile::readStatementBytes(bytes));
    checkChildMemory(100L * 1024 * 1024);
    return 0;
}
