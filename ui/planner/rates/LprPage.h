#pragma once

#include <QWidget>

#include <optional>

class LprQuoteBook;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class StringGrid;
class TypedDateEdit;

// The "利率表" tab: the LPR quotes and the 公积金 rates the contracts are
// priced from, and a quote or a row typed to add to them. A quote the clerk
// added is corrected by typing its day again (after a question) and removed
// with 删除 or the Delete key; the shipped ones stay as they are.
class LprPage : public QWidget
{
    Q_OBJECT

public:
    explicit LprPage(LprQuoteBook &book, QWidget *parent = nullptr);

    StringGrid *grid;
    TypedDateEdit *date;    // starts at today
    QLineEdit *rate;        // 5年期以上
    QLineEdit *oneYearRate; // 1年期; blank repeats the one in force
    QPushButton *addButton;
    QPushButton *removeButton;
    QLabel *status;

    // The 公积金 rates: 首套 up to / over five years, 二套 up to / over five.
    StringGrid *fundGrid;
    TypedDateEdit *fundDate; // starts at today
    QLineEdit *fundRates[4];
    QPushButton *addFundButton;

    // Adds the typed quote and keeps it; a refusal is shown below and
    // returned. The day of a quote the clerk added is replaced when the
    // clerk agrees.
    std::optional<QString> addTyped();
    // Removes the selected quote the clerk added, when the clerk agrees.
    std::optional<QString> removeSelected();
    // Adds the typed 公积金 row and keeps it, likewise.
    std::optional<QString> addTypedFundRate();

signals:
    void quotesChanged();

private:
    QLayout *buildQuoteAdding();
    QLayout *buildFundAdding();
    void showQuotes();
    void showSelected();
    std::optional<QString> changed(const QString &done);
    void showFundRates();

    LprQuoteBook &m_book;
};
