#include "RichEdit.h"

#include "ReportPages.h"
#include "ReportTextEdit.h"

RichEdit::RichEdit(QWidget *parent) : QWidget(parent) {}

ReportTextEdit *RichEdit::textEdit()
{
    if (m_edit)
        return m_edit;
    m_edit = new ReportTextEdit(this);
    m_edit->setGeometry(rect());
    for (QAction *action : m_contextActions)
        m_edit->addContextAction(action);
    // The edit takes the box's place in the tab order and its focus.
    setFocusProxy(m_edit);
    QWidget::setTabOrder(this, m_edit);
    if (isVisible())
        m_edit->show();
    return m_edit;
}

QStringList RichEdit::lines() const
{
    // An edit not yet made holds one empty line, as an empty edit does.
    return m_edit ? m_edit->toPlainText().split(QLatin1Char('\n')) : QStringList{QString()};
}

void RichEdit::setLines(const QStringList &lines)
{
    textEdit()->setPlainText(lines.join(QLatin1Char('\n')));
}

void RichEdit::print(const QString &title) const
{
    PrintReportLines(lines(), font(), title);
}

void RichEdit::addContextAction(QAction *action)
{
    m_contextActions << action;
    if (m_edit)
        m_edit->addContextAction(action);
}

void RichEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_edit)
        m_edit->setGeometry(rect());
}

void RichEdit::showEvent(QShowEvent *event)
{
    textEdit();
    QWidget::showEvent(event);
}
