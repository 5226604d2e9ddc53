#pragma once

#include <QWidget>

#include <optional>

class DateTimePicker;
class LprQuoteBook;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The "LPR" tab: the book of quotes the contracts are repriced from, and
// a quote typed to add to it.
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

    // Adds the typed quote and keeps it; a refusal is shown below and
    // returned.
    std::optional<QString> addTyped();

signals:
    void quotesChanged();

private:
    void showQuotes();

    LprQuoteBook &m_book;
};
