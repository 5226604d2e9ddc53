#include "RichEdit.h"

#include "BackgroundWait.h"
#include "PrintSpooler.h"
#include "ReportPages.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <chrono>
#include <memory>
#include <string>

namespace {

// How long a print may wait on the print server, from the lookup of the
// default printer to the last byte of the job. A job of the longest report
// takes a healthy local server well under a second.
constexpr std::chrono::seconds PrintServerAllowance{8};
// The worker gives up by itself at the deadline; this only guards against
// a call that ignores it.
constexpr std::chrono::seconds WorkerGrace{1};

} // namespace

RichEdit::RichEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
}

QStringList RichEdit::lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void RichEdit::setLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void RichEdit::print(const QString &title) const
{
    const PrintDeadline deadline = PrintDeadline::clock::now() + PrintServerAllowance;
    const PrintQueue queue = RunWhilePainting([deadline] { return FindDefaultQueue(deadline); },
                                              deadline + WorkerGrace, ServerDoesNotAnswerMessage);

    const QByteArray pdf = ReportPdf(lines(), font(), PageLayoutFor(queue), title);

    RunWhilePainting([queue, pdf, name = title.toStdString(),
                      deadline] { SubmitPdf(queue, pdf, name, deadline); },
                     deadline + WorkerGrace, ServerDoesNotAnswerMessage);
}

void RichEdit::addContextAction(QAction *action)
{
    m_contextActions << action;
}

void RichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!m_contextActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(m_contextActions);
    }
    menu->exec(event->globalPos());
}
