#pragma once

#include "base/Cents.h"
#include "base/Extended.h"

#include <string>
#include <string_view>

// The one rounding of money, used only for display: to double, divided in
// extended precision by the double nearest 0.01, rounded to an integer with
// ties to even, multiplied back by that double and kept as a double. So 0.005
// gives 0.00, 0.125 gives 0.12 and 2.675 (held just below it) gives 2.67. The
// integer carries no sign: a tiny negative balance becomes plain 0.
double CentRound(Extended amount);

// The amount as a spreadsheet cell holds it: the double nearest the figure
// ShownMoneyText writes. CentRound's double may lie an ulp beside it, which a
// sheet shows as 998520.8300000001.
double ShownMoney(Extended amount);

// CentRound, then fixed notation with exactly two decimals, "-" for a value
// below zero, no thousands separators. UTF-8.
std::string ShownMoneyText(Extended amount, std::string_view decimalSeparator = ".");

// The amount as the views show it, in whole cents: what CentRound keeps.
Cents ShownCents(Extended amount);
// Cents back in yuan, for the engines that compute in Extended.
Extended CentsToYuan(Cents amount);
