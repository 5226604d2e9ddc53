// The headers programs outside the repo build against, included as they
// include them: by their old paths from the repo's top, with nothing of the
// repo's own on the include path. This file only has to compile.
#include "calc/ContractSchedule.h"
#include "calc/Solve.h"

#include <cstdint>
#include <type_traits>

static_assert(std::is_same_v<Contract::Cents, std::int64_t>);
static_assert(std::is_same_v<decltype(Solve::Answer<Contract::Cents>{}.value),
                             std::optional<Contract::Cents>>);
