/*
 * Builds the two lines of buttons and their first states; what they do is connected by the page
 * that owns them.
 */
#include "planner/reconcile/ReconcileButtons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ReconcileButtons::ReconcileButtons(QWidget *parent) : QWidget(parent)
{
    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *row = nullptr;
    // `row` is captured by reference, so a button lands in whichever line `row` points to when it
    // is made; `row` must be set before the first call.
    const auto button = [this, &row](const QString &text) {
        auto *made = new QPushButton(text, this);
        row->addWidget(made);
        return made;
    };
    row = new QHBoxLayout;
    open = button(QStringLiteral("打开文件…"));
    reconcile = button(QStringLiteral("对账"));
    takeLoan = button(QStringLiteral("取首行参数"));
    undoTake = button(QStringLiteral("撤销"));
    undoTake->setToolTip(QStringLiteral("撤销取首行参数，方案恢复原样（Ctrl+Z）"));
    undoTake->setEnabled(false);
    row->addStretch();
    lines->addLayout(row);
    row = new QHBoxLayout;
    findRules = button(QStringLiteral("识别规则"));
    stopRules = button(QStringLiteral("停止识别"));
    stopRules->setEnabled(false);
    applyClosest = button(QStringLiteral("采用最接近的规则"));
    // Hidden until a rule search ends with something to offer.
    applyClosest->setVisible(false);
    print = button(QStringLiteral("打印对账"));
    exportAs = button(QStringLiteral("导出对账…"));
    row->addStretch();
    lines->addLayout(row);
}
