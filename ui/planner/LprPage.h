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
// a quote typed to add to it. A quote the clerk added is corrected by typing
// its day again (after a question) and removed with 删除 or the Delete key;
// the shipped ones stay as they are.
class LprPage : public QWidget
{
    Q_OBJECT

public:
    explicit LprPage(LprQuoteBook &book, QWidget *parent = nullptr);

    StringGrid *grid;
    DateTimePicker *date;
    QLineEdit *rate;
    QPushButton *addButton;
    QPushButton *removeButton;
    QLabel *status;

    // Adds the typed quote and keeps it; a refusal is shown below and
    // returned. The day of a quote the clerk added is replaced when the
    // clerk agrees.
    std::optional<QString> addTyped();
    // Removes the selected quote the clerk added, when the clerk agrees.
    std::optional<QString> removeSelected();

signals:
    void quotesChanged();

private:
    void showQuotes();
    void showSelected();
    std::optional<QString> changed(const QString &done);

    LprQuoteBook &m_book;
};
