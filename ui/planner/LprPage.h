#pragma once

#include "ContractSchedule.h"

#include <QWidget>

#include <vector>

class DateTimePicker;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The "LPR" tab: the 5-year quotes the contracts are repriced from, the
// shipped ones and those the clerk adds; an added quote is kept for the
// next start. Quotes stay in date order, one a day.
class LprPage : public QWidget
{
    Q_OBJECT

public:
    explicit LprPage(QWidget *parent = nullptr);

    // Shipped and added, in date order.
    const std::vector<Contract::LprQuote> &quotes() const { return m_quotes; }
    // The problem met reading the clerk's file at start, if any.
    QString loadProblem() const { return m_loadProblem; }

    StringGrid *grid;
    DateTimePicker *date;
    QLineEdit *rate;
    QPushButton *addButton;
    QLabel *status;

    // Adds the typed quote and keeps it; a refusal is shown below and
    // returned.
    std::optional<QString> addTyped();

signals:
    void quotesChanged();

private:
    void showQuotes();

    std::vector<Contract::LprQuote> m_added;
    std::vector<Contract::LprQuote> m_quotes;
    QString m_loadProblem;
};
