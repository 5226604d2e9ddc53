#pragma once

// Stands on the standard library alone: the contract engine's public header
// includes it, and that header is compiled from outside the repo too.
#include <cstdint>
#include <string>
#include <string_view>

// Money posted or compared to the cent: a whole number of 分. The 合同口径
// engine, the statements and the comparisons all count in it.
using Cents = std::int64_t;

// The exact text of an amount in cents: "4992.85", "-0.01", "0.00"; the
// separator given ("." when it is empty), no thousands separators. UTF-8.
std::string CentsText(Cents amount, std::string_view decimalSeparator = ".");
