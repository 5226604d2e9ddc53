#pragma once

#include "contract/ContractPlan.h"

#include <cstddef>
#include <string>

// "LPR＋98BP（每年1月1日重定价，放款日5.63%）", or "4.90%" for a fixed rate.
std::string ContractRateText(const ContractPlan::Plan &plan, std::size_t loan);
