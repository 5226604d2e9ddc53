#pragma once

#include <QString>

class QWidget;

// The two message boxes the main window uses, with fixed English captions
// and button texts whatever the desktop's language, and the planner's
// question, in Chinese.

// Error icon, a single "OK", caption "Error". Returns when it is dismissed.
void ShowErrorBox(QWidget *parent, const QString &text);

// Question icon, "&Yes" and "&No", caption "Confirm". Escape or closing the
// box counts as No. True when the answer was Yes.
bool AskConfirmation(QWidget *parent, const QString &text);

// The planner's question: its window's title as the caption, "是(&Y)" and
// "否(&N)". Escape or closing the box counts as 否. True when the answer was 是.
bool AskInWindow(QWidget *parent, const QString &text);
