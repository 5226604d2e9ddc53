/*
 * Builds the sample loan and writes postings as tab-separated text, keeping amounts in whole cents
 * throughout.
 */
#include "planner/PastedStatement.h"

Contract::Loan StatementLoan(Contract::Cents principal)
{
    using namespace std::chrono;
    Contract::Loan loan;
    loan.principal = principal;
    // 10000 units make one percent, so this is 5.63 %.
    loan.rate = 56300;
    loan.periods = 360;
    loan.disbursed = 2021y / 7 / 27;
    loan.firstDue = 2021y / 8 / 27;
    return loan;
}

QString PastedStatementHeader()
{
    return QStringLiteral("还款日期\t应还金额\t归还本金\t归还利息\t剩余本金\n");
}

QString PastedFigure(Contract::Cents cents)
{
    // Padding keeps small cents right: 100005 becomes "1000.05", not "1000.5". The amount must not
    // be negative.
    return QString::number(cents / 100) + QLatin1Char('.') +
           QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}

QString PastedStatementRow(const Contract::Posting &posting)
{
    // The fields follow the header's column order.
    return QString::fromStdString(Contract::chineseDate(posting.date)) + QLatin1Char('\t') +
           PastedFigure(posting.payment) + QLatin1Char('\t') + PastedFigure(posting.principal) +
           QLatin1Char('\t') + PastedFigure(posting.interest) + QLatin1Char('\t') +
           PastedFigure(posting.balance) + QLatin1Char('\n');
}
