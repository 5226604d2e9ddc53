/*
 * Finds the default print queue with its paper, and sends a finished PDF to a queue as one job,
 * calling libcups through pointers looked up at run time. Both operations open their own
 * Connection, which ends waits at the deadline and remembers having done so; that flag decides
 * which message a failure gets. A job goes through a fixed order of create, start document, write
 * data and finish. Once the job exists, a failed step cancels it over a second connection before
 * throwing.
 */
#include "PrintSpooler.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

const char *const NoDefaultPrinterMessage = "There is no default printer currently selected";
const char *const ServerDoesNotAnswerMessage = "Printing failed: the print server does not answer";

namespace {

// libcups and what it pulls in (TLS, Kerberos, Avahi) cost the window a
// sixth of its start-up; they are loaded on the first print instead.
struct Cups
{
    // decltype takes each signature from the CUPS header without linking to the function. A new
    // entry needs a matching resolve() line in load(), or it stays null while complete is still
    // true.
    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpSetTimeout) setTimeout = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&cupsGetDestMediaDefault) getDestMediaDefault = nullptr;
    decltype(&cupsFindDestDefault) findDestDefault = nullptr;
    decltype(&ippGetInteger) getInteger = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    bool complete = false;

    static const Cups &instance()
    {
        // Loaded once, even when threads arrive together. A failed load is kept too, so later
        // calls throw without trying again until the program restarts.
        static const Cups cups = load();
        if (!cups.complete)
            throw std::runtime_error("Printing failed: the CUPS library libcups.so.2 is missing");
        return cups;
    }

private:
    static Cups load()
    {
        Cups cups;
        // The handle is not closed after success, because the pointers are used for as long as the
        // program runs.
        void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return cups;
        bool all = true;
        const auto resolve = [library, &all](auto &function, const char *name) {
            // decltype(function) is a reference to the pointer, so the reference is stripped to
            // get the type to cast to.
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            // One missing symbol marks the whole table incomplete, so instance() throws before a
            // null pointer can be called.
            all = all && function != nullptr;
        };
        resolve(cups.server, "cupsServer");
        resolve(cups.port, "ippPort");
        resolve(cups.encryption, "cupsEncryption");
        resolve(cups.connect, "httpConnect2");
        resolve(cups.setTimeout, "httpSetTimeout");
        resolve(cups.close, "httpClose");
        resolve(cups.getNamedDest, "cupsGetNamedDest");
        resolve(cups.freeDests, "cupsFreeDests");
        resolve(cups.copyDestInfo, "cupsCopyDestInfo");
        resolve(cups.freeDestInfo, "cupsFreeDestInfo");
        resolve(cups.getDestMediaDefault, "cupsGetDestMediaDefault");
        resolve(cups.findDestDefault, "cupsFindDestDefault");
        resolve(cups.getInteger, "ippGetInteger");
        resolve(cups.createJob, "cupsCreateJob");
        resolve(cups.startDocument, "cupsStartDocument");
        resolve(cups.writeRequestData, "cupsWriteRequestData");
        resolve(cups.finishDocument, "cupsFinishDocument");
        resolve(cups.cancelJob, "cupsCancelJob2");
        resolve(cups.lastErrorString, "cupsLastErrorString");
        cups.complete = all;
        return cups;
    }
};

// A connection to the print server whose every wait ends at the deadline.
class Connection
{
public:
    Connection(const Cups &cups, PrintDeadline deadline) : m_cups(cups), m_deadline(deadline)
    {
        // A deadline already past leaves zero or a negative number of milliseconds; the wait asked
        // for is then 1.
        const int msec = std::max(1, static_cast<int>(remaining().count()));
        m_http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                              msec, nullptr);
        if (!m_http) {
            // A connection refused early leaves the flag false, so callers can tell a server that
            // is not there from one that does not answer.
            m_timedOut = PrintDeadline::clock::now() >= m_deadline;
            return;
        }
        // libcups calls back after each quarter second without an answer;
        // past the deadline the call it was waiting in fails.
        cups.setTimeout(m_http, 0.25, &Connection::keepWaiting, this);
    }
    ~Connection()
    {
        if (m_http)
            m_cups.close(m_http);
    }
    // A copy would close the same http_t twice, and libcups holds this object's address for its
    // callback.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }
    bool timedOut() const { return m_timedOut; }

private:
    std::chrono::milliseconds remaining() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline -
                                                                     PrintDeadline::clock::now());
    }

    // Returning 1 goes on waiting and 0 gives up. The clock is looked at once per quarter second
    // of silence, so a wait can outlast the deadline by about that much.
    static int keepWaiting(http_t *, void *data)
    {
        auto *self = static_cast<Connection *>(data);
        if (PrintDeadline::clock::now() < self->m_deadline)
            return 1;
        self->m_timedOut = true;
        return 0;
    }

    const Cups &m_cups;
    PrintDeadline m_deadline;
    http_t *m_http = nullptr;
    bool m_timedOut = false;
};

// For failures after the connection was made. A passed deadline takes precedence over the text
// libcups has for its last error.
[[noreturn]] void Fail(const Cups &cups, const Connection &connection)
{
    if (connection.timedOut())
        throw std::runtime_error(ServerDoesNotAnswerMessage);
    throw std::runtime_error(std::string("Printing failed: ") + cups.lastErrorString());
}

} // namespace

PrintQueue FindDefaultQueue(PrintDeadline deadline)
{
    const Cups &cups = Cups::instance();
    Connection connection(cups, deadline);
    if (!connection.http()) {
        if (connection.timedOut())
            throw std::runtime_error(ServerDoesNotAnswerMessage);
        throw std::runtime_error(NoDefaultPrinterMessage);
    }

    // cupsFreeDests takes an array and its length; the single destination is freed as an array of
    // one.
    const auto freeDest = [&cups](cups_dest_t *dest) { cups.freeDests(1, dest); };
    // With no name and no instance, libcups looks up the default destination.
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
        cups.getNamedDest(connection.http(), nullptr, nullptr), freeDest);
    if (!dest) {
        if (connection.timedOut())
            throw std::runtime_error(ServerDoesNotAnswerMessage);
        throw std::runtime_error(NoDefaultPrinterMessage);
    }

    PrintQueue queue;
    queue.name = dest->name;

    const std::unique_ptr<cups_dinfo_t, decltype(cups.freeDestInfo)> info(
        cups.copyDestInfo(connection.http(), dest.get()), cups.freeDestInfo);
    if (!info) {
        // A queue that cannot be described is still usable: it goes back with its name, paperKnown
        // false and portrait.
        if (connection.timedOut())
            throw std::runtime_error(ServerDoesNotAnswerMessage);
        return queue;
    }
    cups_size_t size{};
    // A4 arrives as 21000 x 29700 and becomes 210 x 297 mm. Without a positive width and length
    // the paper stays unknown and the measures stay 0.
    if (cups.getDestMediaDefault(connection.http(), dest.get(), info.get(), 0, &size) &&
        size.width > 0 && size.length > 0) {
        // cups_size_t counts hundredths of a millimetre.
        queue.paperKnown = true;
        queue.widthMm = size.width / 100.0;
        queue.lengthMm = size.length / 100.0;
        queue.leftMm = size.left / 100.0;
        queue.topMm = size.top / 100.0;
        queue.rightMm = size.right / 100.0;
        queue.bottomMm = size.bottom / 100.0;
    }
    // Landscape turned either way counts; a queue without this default stays portrait.
    if (ipp_attribute_t *orientation = cups.findDestDefault(connection.http(), dest.get(),
                                                            info.get(), "orientation-requested"))
        queue.landscape = cups.getInteger(orientation, 0) == IPP_ORIENT_LANDSCAPE ||
                          cups.getInteger(orientation, 0) == IPP_ORIENT_REVERSE_LANDSCAPE;
    // The two lookups above do not report a timeout themselves; without this check, a queue
    // missing its paper or orientation for that reason would pass for a raw or portrait one.
    if (connection.timedOut())
        throw std::runtime_error(ServerDoesNotAnswerMessage);
    return queue;
}

void SubmitPdf(const PrintQueue &queue, const QByteArray &pdf, const std::string &title,
               PrintDeadline deadline)
{
    const Cups &cups = Cups::instance();
    Connection connection(cups, deadline);
    if (!connection.http()) {
        if (connection.timedOut())
            throw std::runtime_error(ServerDoesNotAnswerMessage);
        throw std::runtime_error(std::string("Printing failed: ") + cups.lastErrorString());
    }
    http_t *http = connection.http();
    const char *name = queue.name.c_str();

    // A job number of 0 means that none was created, so there is nothing to cancel yet.
    const int job = cups.createJob(http, name, title.c_str(), 0, nullptr);
    if (job == 0)
        Fail(cups, connection);

    // The first connection may be past its deadline or halfway through a document, so cancelling
    // needs one of its own. A failing call can therefore end about a second after the caller's
    // deadline. Whether the cancelling worked is not checked, and the caller still gets an error
    // for the failed step.
    const auto cancel = [&] {
        // A short, separate allowance: the job must not wait for a document
        // that will never come.
        Connection canceller(cups, PrintDeadline::clock::now() + std::chrono::seconds(1));
        if (canceller.http())
            cups.cancelJob(canceller.http(), name, job, 0);
    };

    // The final 1 marks this as the job's last document. HTTP_STATUS_CONTINUE is the server's sign
    // that it will take the data.
    if (cups.startDocument(http, name, job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        cancel();
        Fail(cups, connection);
    }
    // A PDF of 150000 bytes goes out as 65536, 65536 and 18928, with the deadline still in force
    // during each write.
    constexpr qsizetype Chunk = 64 * 1024;
    for (qsizetype at = 0; at < pdf.size(); at += Chunk) {
        const qsizetype length = std::min(Chunk, pdf.size() - at);
        if (cups.writeRequestData(http, pdf.constData() + at, static_cast<size_t>(length)) !=
            HTTP_STATUS_CONTINUE) {
            cancel();
            Fail(cups, connection);
        }
    }
    // The IPP success codes used here run up to IPP_STATUS_OK_CONFLICTING, so a job accepted with
    // some attributes ignored or replaced is no failure.
    if (cups.finishDocument(http, name) > IPP_STATUS_OK_CONFLICTING) {
        cancel();
        Fail(cups, connection);
    }
}
