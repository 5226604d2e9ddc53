#include "planner/StatusLine.h"

StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    // Room for two lines, so that nothing moves when a message comes or goes.
    setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    setPalette(warning);
}
