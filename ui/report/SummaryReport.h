#pragma once

#include "summary/SummaryTable.h"

#include <QStringList>

// The summary page of a printed plan, in the report's fixed layout: the date
// and 计息口径, each loan, the events, the comparison table and what the
// plan saves. The page head (title, customer, page number) is the page
// layout's; the texts are the table's cells as they are.
QStringList SummaryReportLines(const SummaryTable &table);

// A loan in words: "商业贷款：本金300000.00元，利率4.9%，360期，按月等额还款，"
// and "首期还款日2027年1月20日，末期还款日2056年12月20日".
QStringList LoanSentence(const std::vector<TableCell> &loan);
