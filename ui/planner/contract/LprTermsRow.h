#pragma once

#include <QHBoxLayout>

class QComboBox;
class QLineEdit;
class QWidget;

// A floating rate's terms in one row of a loan's form: the LPR's tenor and
// the spread over it, as a contract has them ("5年期以上LPR加98BP").
class LprTermsRow : public QHBoxLayout
{
public:
    explicit LprTermsRow(QWidget *box);

    QComboBox *tenor = nullptr;
    QLineEdit *spread = nullptr;
};
