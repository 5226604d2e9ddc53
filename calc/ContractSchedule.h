#pragma once

// Forwards to the header's place by job, kept at its old path for what
// includes it from outside the repo by that path.
#include "contract/ContractSchedule.h"
