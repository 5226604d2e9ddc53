#pragma once

#include "PagedReport.h"

class QFont;
class QString;
class QWidget;

// The planner's "打印": the pages laid out on the default queue's paper and
// shown in a preview first; its "打印" sends one job named `title` (the
// clerk has seen the pages and chosen to print them: nothing more is
// asked). Throws what
// PrintReportLines throws (no default printer, a server that does not
// answer, a refused job, "无法打印：…"); nothing is sent then.
void PrintWithPreview(QWidget *parent, const PagedReport &report, const QFont &font,
                      const QString &title);
