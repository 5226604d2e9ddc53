#pragma once

#include "QDateDays.h"
#include "contract/ContractSchedule.h"

#include <QDate>
#include <QString>

// Where the contract engine's plain values meet Qt's: its dates, and the
// texts it writes (UTF-8).
inline Contract::Date ToContractDate(const QDate &date)
{
    return CivilDateOf(date);
}

inline QDate ToQDate(const Contract::Date &date)
{
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

inline QString ContractDateString(const Contract::Date &date)
{
    return QString::fromStdString(Contract::chineseDate(date));
}
