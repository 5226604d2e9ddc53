/*
 * Makes the six buttons and sets them in two lines of three; they carry no behaviour, and
 * PlannerWindow takes the pointers and connects the clicks.
 */
#include "planner/PlannerButtons.h"

#include <QGridLayout>
#include <QPushButton>

PlannerButtons::PlannerButtons(QWidget *parent) : QWidget(parent)
{
    calculate = new QPushButton(QStringLiteral("试算"), this);
    print = new QPushButton(QStringLiteral("打印"), this);
    exportAs = new QPushButton(QStringLiteral("导出…"), this);
    close = new QPushButton(QStringLiteral("关闭"), this);
    save = new QPushButton(QStringLiteral("保存方案…"), this);
    open = new QPushButton(QStringLiteral("打开方案…"), this);
    // Two lines, so that they fit under the results even where those are
    // narrow.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    QPushButton *const lines[2][3] = {{calculate, print, exportAs}, {save, open, close}};
    for (int line = 0; line < 2; ++line) {
        for (int place = 0; place < 3; ++place)
            grid->addWidget(lines[line][place], line, place);
    }
    // Column 3 holds no button: its stretch takes the spare width, so the buttons stay together at
    // the left instead of spreading out.
    grid->setColumnStretch(3, 1);
}
