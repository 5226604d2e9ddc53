#pragma once

#include "ContractSchedule.h"

#include <QStringList>

// The fixed-layout report of a 按合同入账 plan: title, the header block
// (loans and events), then one line a posting — date, kind, amount paid,
// principal, interest, balance, rate, and how a split month's interest was
// counted — and the totals. Columns count GBK positions, as every report's.
QStringList ContractReportLines(const QStringList &headerBlock, const Contract::Schedule &schedule);
