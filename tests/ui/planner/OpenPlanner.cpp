/*
 * Sets the main window's loan fields, then clicks its plan button, so the planner opens from what
 * the fields hold at that moment. OpenContractPlanner reuses this with a fixed loan and switches
 * the basis afterwards.
 */
#include "planner/OpenPlanner.h"

#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"
#include "mivo1.h"
#include "planner/PlannerWindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

PlannerWindow *OpenPlanner(Tfrm_mivo &window, const QString &principal, const QString &rate,
                           int periods, const QDate &lent, int method)
{
    window.LabeledEdit1->setText(principal);
    window.LabeledEdit2->setText(rate);
    window.SpinEdit1->setValue(periods);
    window.DateTimePicker1->setDate(lent);
    window.RadioGroup1->setItemIndex(method);
    QTest::mouseClick(window.PlanButton, Qt::LeftButton);
    return window.Planner;
}

PlannerWindow *OpenContractPlanner(Tfrm_mivo &window)
{
    PlannerWindow *planner = OpenPlanner(window, QStringLiteral("900000"), QStringLiteral("5.63"),
                                         360, QDate(2021, 7, 27));
    // A planner that did not open is handed back as null for the caller to check.
    if (planner)
        planner->basis->setCurrentIndex(1);
    return planner;
}
