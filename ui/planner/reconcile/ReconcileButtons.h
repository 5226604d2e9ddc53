#pragma once

#include <QWidget>

class QPushButton;

// 对账's buttons in two lines, reading the statement and what is done with
// it, so that they fit where the results are narrow.
class ReconcileButtons : public QWidget
{
    Q_OBJECT

public:
    explicit ReconcileButtons(QWidget *parent);

    QPushButton *open;         // 打开文件…
    QPushButton *reconcile;    // 对账
    QPushButton *takeLoan;     // 取首行参数
    QPushButton *undoTake;     // 撤销
    QPushButton *findRules;    // 识别规则
    QPushButton *stopRules;    // 停止识别
    QPushButton *applyClosest; // 采用最接近的规则
    QPushButton *print;        // 打印对账
    QPushButton *exportAs;     // 导出对账…
};
