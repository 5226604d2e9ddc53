#pragma once

#include <QWidget>

#include <optional>

class DateTimePicker;
class LprQuoteBook;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The "利率表" tab: the LPR quotes and the 公积金 rates the contracts are
// priced from, and a quote or a row typed to add to them.
class LprPage : public QWidget
{
    Q_OBJECT

public:
    explicit LprPage(LprQuoteBook &book, QWidget *parent = nullptr);

    StringGrid *grid;
    DateTimePicker *date;
    QLineEdit *rate;        // 5年期以上
    QLineEdit *oneYearRate; // 1年期; blank repeats the one in force
    QPushButton *addButton;
    QLabel *status;

    // The 公积金 rates: 首套 up to / over five years, 二套 up to / over five.
    StringGrid *fundGrid;
    DateTimePicker *fundDate;
    QLineEdit *fundRates[4];
    QPushButton *addFundButton;

    // Adds the typed quote and keeps it; a refusal is shown below and
    // returned.
    std::optional<QString> addTyped();
    // Adds the typed 公积金 row and keeps it, likewise.
    std::optional<QString> addTypedFundRate();

signals:
    void quotesChanged();

private:
    void showQuotes();
    void showFundRates();

    LprQuoteBook &m_book;
};
