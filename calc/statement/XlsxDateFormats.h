#pragma once

#include <string_view>

// Whether a workbook's cell shows a date, from its number format.
namespace Reconcile {

// Whether Excel's own number format `id` shows a date.
bool isBuiltInDateFormat(long id);

// Whether a number format of the workbook's own shows a date.
bool isDateFormatCode(std::string_view code);

} // namespace Reconcile
