#pragma once

#include <QDate>
#include <QString>

class PlannerWindow;
class Tfrm_mivo;

// Types a loan into the main window as a clerk would (principal, rate,
// periods, the day it is lent, the method's index) and clicks 方案…: the
// planner it opened, or null when none opened.
PlannerWindow *OpenPlanner(Tfrm_mivo &window, const QString &principal, const QString &rate,
                           int periods, const QDate &lent, int method = 0);

// The statement's loan, 900 000 at 5.63 % over 360 months from 27 July 2021,
// 等额本息, planned under 按合同入账.
PlannerWindow *OpenContractPlanner(Tfrm_mivo &window);
