#pragma once

#include <QString>

// Hands a finished PDF to CUPS as one job on the named queue. Qt's own
// CUPS engine submits without telling whether the job was taken, so a
// refused job would pass for a printed one; this reports it as an error
// (std::runtime_error with CUPS's message).
void SpoolPdf(const QString &printerName, const QString &pdfPath, const QString &title);
