// The walk over a workbook's container and records that sets each sheet's
// declared size, in this process (the reading child hides its crashes).
#include "XlsExtent.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (size >= 8 && std::memcmp(data, bytes.data(), 8) == 0)
        bytes.clear();
    bytes.append(reinterpret_cast<const char *>(data), size);
    const std::size_t length = bytes.size();
    const Reconcile::XlsExtent first = Reconcile::fitDeclaredSizes(bytes, {});
    // Sizes set to the cells are the cells' sizes: a second pass changes nothing.
    const std::string fitted = bytes;
    const Reconcile::XlsExtent second = Reconcile::fitDeclaredSizes(bytes, {});
    if (bytes.size() != length ||
        (first.readable && first.problem.empty() && (bytes != fitted || !second.problem.empty()))) {
        std::fprintf(stderr, "fitting the declared sizes is not settled by one pass\n");
        std::abort();
    }
    return 0;
}
