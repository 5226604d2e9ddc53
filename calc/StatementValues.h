#pragma once

#include "BankStatement.h"

#include <optional>
#include <string>
#include <string_view>

// The figures and dates of a statement's cells, in the forms banks print them.
namespace Reconcile {

// Full-width letters, digits and signs ("３４９７．４６", "（元）") become their
// ASCII forms, and the ideographic and no-break spaces plain spaces.
std::string foldWidth(std::string_view text);

// An empty cell, or one holding only a dash or a slash, as banks write "none".
bool isBlankCell(std::string_view text);

struct AmountReading
{
    std::optional<Cents> cents; // nothing when unreadable
    bool negative = false;
    std::string_view hint; // why not, for the message: "（……）"
};

// "3,497.46", "¥3497.46", "3497.46元", "-3,497.46", full-width forms: whole
// cents, refusing anything finer than a cent or at 100 billion yuan and above.
AmountReading readAmount(std::string_view text);
// A spreadsheet's number, which may carry binary noise below the cent.
AmountReading readAmount(double value);

// 2026-01-27, 2026/1/27, 2026.01.27, 2026年1月27日, 20260127, each optionally
// followed by a time of day, from 1900 to 2199.
std::optional<Date> readDate(std::string_view text);
// A date followed by a time of day that no clock shows ("2026-01-27 25:99"),
// which readDate refuses: for the message.
bool hasImpossibleTime(std::string_view text);
// A spreadsheet's day number in its 1900 or 1904 date system.
std::optional<Date> dateFromSerial(double serial, bool system1904);

} // namespace Reconcile
