/*
 * Submits a PDF file to a print queue through libcups functions looked up at run time. The first
 * call to SpoolPdf opens the library and resolves them; later calls reuse that one table. A
 * failure of the loading or of the submission surfaces as std::runtime_error.
 */
#include "PrintSpooler.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

// libcups and what it pulls in (TLS, Kerberos, Avahi) cost the window a
// sixth of its start-up; they are loaded on the first print instead.
struct Cups
{
    // decltype takes the types from the CUPS header without needing the symbols at link time.
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile2) printFile2 = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;

    static const Cups &instance()
    {
        // Initialised once, even with several threads. A failed load is kept too, so later calls
        // throw again without another attempt.
        static const Cups cups = load();
        if (!cups.printFile2)
            throw std::runtime_error("Printing failed: the CUPS library libcups.so.2 is missing");
        return cups;
    }

private:
    static Cups load()
    {
        Cups cups;
        void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return cups;
        const auto resolve = [library](auto &function, const char *name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        // printFile2 doubles as the sign of a complete table, so it must be null if even one
        // lookup fails.
        if (!resolve(cups.addOption, "cupsAddOption") ||
            !resolve(cups.freeOptions, "cupsFreeOptions") ||
            !resolve(cups.lastErrorString, "cupsLastErrorString") ||
            !resolve(cups.printFile2, "cupsPrintFile2"))
            cups.printFile2 = nullptr;
        return cups;
    }
};

} // namespace

void SpoolPdf(const QString &printerName, const QString &pdfPath, const QString &title)
{
    const Cups &cups = Cups::instance();
    const QByteArray printer = printerName.toUtf8();
    const QByteArray file = pdfPath.toLocal8Bit();
    const QByteArray name = title.toUtf8();

    int optionCount = 0;
    cups_option_t *options = nullptr;
    // addOption may move the array, hence &options, and returns the new count, which freeOptions
    // needs.
    optionCount = cups.addOption("document-format", CUPS_FORMAT_PDF, optionCount, &options);
    const int job = cups.printFile2(CUPS_HTTP_DEFAULT, printer.constData(), file.constData(),
                                    name.constData(), optionCount, options);
    cups.freeOptions(optionCount, options);
    if (job == 0)
        throw std::runtime_error(std::string("Printing failed: ") + cups.lastErrorString());
}
