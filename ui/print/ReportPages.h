#pragma once

#include "ClerkError.h"
#include "ReportFont.h"

#include <QByteArray>
#include <QPageLayout>
#include <QStringList>

#include <chrono>

class QFont;
struct PrintQueue;

// The paper a report is laid out on: the queue's default size and
// orientation, with its unprintable edges as margins. A queue that reports
// no edge, as a raw queue does, still gets MinimumMarginMm on every side, so
// that a physical printer does not cut the first and last lines; a queue
// that describes no paper prints on A4.
QPageLayout PageLayoutFor(const PrintQueue &queue);

inline constexpr double MinimumMarginMm = 6.0;

// The report's lines as a PDF, in memory: laid out in `font` at its size on
// paper (pixel sizes are meant at 96 dots per inch), from the top of the
// printable area down, a new page whenever the next line does not fit. On
// paper too narrow for the widest line the font is made smaller to fit, but
// never below 6 pt, which nobody could read. Throws ClerkError when one line
// would need a smaller font (a figure typed with thousands of digits), and
// std::runtime_error when the printable area cannot hold the report's lines
// or the document cannot be painted.
QByteArray ReportPdf(const QStringList &lines, const QFont &font, const QPageLayout &layout,
                     const QString &title);

// Prints `lines` on the system's default printer as one job named `title`,
// on the queue's own paper. The window goes on painting while the print
// server is asked, and a server that does not answer ends the wait within
// seconds. Throws std::runtime_error when there is no default printer or the
// job cannot be made or handed over, and ClerkError ("无法打印：…") when a
// line cannot be printed legibly; nothing is sent then.
void PrintReportLines(const QStringList &lines, const QFont &font, const QString &title);

// A report that cannot be laid out for printing, as the print's refusal:
// "无法打印：" and the reason, with its remedy.
ClerkError PrintRefusal(const ClerkError &error);

// How long a print may wait on the print server, from the lookup of the
// default printer to the last byte of the job. A job of the longest report
// takes a healthy local server well under a second.
inline constexpr std::chrono::seconds PrintServerAllowance{8};

// The two halves of PrintReportLines for a print that shows its pages
// before it sends them: the default queue, and later the finished job
// handed to it. Each waits on the print server as PrintReportLines does,
// painting meanwhile, and throws what it throws; the queue's lookup may be
// given less time.
PrintQueue DefaultQueueWhilePainting(std::chrono::seconds allowance = PrintServerAllowance);
void SubmitWhilePainting(const PrintQueue &queue, const QByteArray &pdf, const QString &title);
