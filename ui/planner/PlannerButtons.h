#pragma once

#include <QWidget>

class QPushButton;

// The buttons under the planner's results, in two lines: what acts on the
// results, and the plan's file and the window.
class PlannerButtons : public QWidget
{
    Q_OBJECT

public:
    explicit PlannerButtons(QWidget *parent);

    QPushButton *calculate; // 试算
    QPushButton *print;     // 打印
    QPushButton *exportAs;  // 导出…
    QPushButton *save;      // 保存方案…
    QPushButton *open;      // 打开方案…
    QPushButton *close;     // 关闭
};
