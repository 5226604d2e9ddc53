#pragma once

#include <QLabel>

// The planner's status line: what to correct, in red, with room for two
// lines so that nothing moves when a message comes or goes.
class StatusLine : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);
};
