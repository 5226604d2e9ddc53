#pragma once

#include "base/ScheduleTable.h"

#include <QByteArray>
#include <QChar>

// The grid's columns and texts as CSV for WPS, Excel and LibreOffice: UTF-8
// with a byte-order mark, CRLF line ends, fields quoted as RFC 4180 asks.
// `separator` is "," where the decimal separator is ".", and ";" where it
// is ",", as the locale's spreadsheets expect.
QByteArray CsvBytes(const ScheduleTable &table, QChar separator);

// The field separator for the system locale.
QChar CsvSeparatorForLocale();
