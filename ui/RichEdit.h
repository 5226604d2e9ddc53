#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A read-only box of plain-text lines in a fixed font, scrolling both ways
// without wrapping, so that a report's columns stay where the spaces put
// them.
class RichEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit RichEdit(QWidget *parent = nullptr);

    QStringList lines() const;
    void setLines(const QStringList &lines);
};
