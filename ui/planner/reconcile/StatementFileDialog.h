#pragma once

#include <QString>

class QWidget;

// The customer's statement file, as the clerk picks it: the path, or empty
// when he cancels.
QString PickStatementFile(QWidget *parent);
