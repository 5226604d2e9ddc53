/*
 * Sets the soft address space limit to what the process uses now plus an allowance; if a figure
 * cannot be had, the limit stays as it was.
 */
#include "statement/MemoryCeiling.h"

#if defined(__SANITIZE_ADDRESS__)
#define MIVO_NO_MEMORY_CEILING
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIVO_NO_MEMORY_CEILING
#endif
#endif

#if defined(__linux__) && !defined(MIVO_NO_MEMORY_CEILING)

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

void limitMemoryGrowth(std::size_t bytes)
{
    // The first figure of statm is the address space in use, in pages.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages))
        return;
    // With 4096-byte pages, 1000 pages in use and an allowance of 1000000 give a limit of 5096000
    // bytes.
    const auto inUse = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    const rlim_t wanted = inUse + static_cast<rlim_t>(bytes);
    // A soft limit cannot exceed the hard one.
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max)
        return;
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_AS, &limit);
}

#else

void limitMemoryGrowth(std::size_t) {}

#endif
