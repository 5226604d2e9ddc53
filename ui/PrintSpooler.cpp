#include "PrintSpooler.h"

#include <cups/cups.h>

#include <stdexcept>
#include <string>

void SpoolPdf(const QString &printerName, const QString &pdfPath, const QString &title)
{
    const QByteArray printer = printerName.toUtf8();
    const QByteArray file = pdfPath.toLocal8Bit();
    const QByteArray name = title.toUtf8();

    int optionCount = 0;
    cups_option_t *options = nullptr;
    optionCount = cupsAddOption("document-format", CUPS_FORMAT_PDF, optionCount, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), file.constData(),
                                   name.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        throw std::runtime_error(std::string("Printing failed: ") + cupsLastErrorString());
}
