#pragma once

#include <cstddef>

// Lets the calling process grow by at most `bytes` of address space from
// here on, so that a parser handed a hostile file in a reading child fails
// its allocations instead of taking the machine's memory. Meant for a child
// process only: the limit holds until the process ends. Does nothing where
// the system has no such limit, and under AddressSanitizer, whose shadow
// memory is reserved as it goes.
void limitMemoryGrowth(std::size_t bytes);
