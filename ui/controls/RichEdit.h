#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QAction;
class ReportTextEdit;

// A read-only box of plain-text lines in a fixed font, scrolling both ways
// without wrapping, so that a report's columns stay where the spaces put
// them. The text edit that shows them fills the box, and is made when the
// box first gets lines or is shown: a report the window keeps hidden costs
// its start nothing.
class RichEdit : public QWidget
{
    Q_OBJECT

public:
    explicit RichEdit(QWidget *parent = nullptr);

    QStringList lines() const;
    void setLines(const QStringList &lines);

    // Prints the whole text on the system's default printer as one job
    // named `title`, on the queue's own paper. The window goes on painting
    // while the print server is asked, and a server that does not answer
    // ends the wait within seconds. Throws std::runtime_error when there is
    // no default printer or the job cannot be made or handed over.
    void print(const QString &title) const;

    // Appended to the box's own context menu, after a separator.
    void addContextAction(QAction *action);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ReportTextEdit *textEdit();

    ReportTextEdit *m_edit = nullptr;
    QList<QAction *> m_contextActions;
};
