#pragma once

#include <QString>

class QWidget;

// The two message boxes the window uses, with fixed English captions and
// button texts whatever the desktop's language.

// Error icon, a single "OK", caption "Error". Returns when it is dismissed.
void ShowErrorBox(QWidget *parent, const QString &text);

// Question icon, "&Yes" and "&No", caption "Confirm". Escape or closing the
// box counts as No. True when the answer was Yes.
bool AskConfirmation(QWidget *parent, const QString &text);
