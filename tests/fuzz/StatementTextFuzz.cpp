// Pasted text, as the window hands it over.
#include "StatementChecks.h"
#include "StatementReader.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    checkReading(
        Reconcile::readStatementText(std::string_view(reinterpret_cast<const char *>(data), size)));
    return 0;
}
