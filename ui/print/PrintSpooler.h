#pragma once

#include <QByteArray>

#include <chrono>
#include <string>

// The print server's side of printing, through libcups. Each call opens a
// connection of its own and gives up once `deadline` has passed, so a server
// that accepts the connection and then never answers cannot hold the caller
// for longer; both are safe to run on a worker thread. Errors are thrown as
// std::runtime_error with the message the window shows.

using PrintDeadline = std::chrono::steady_clock::time_point;

// The default queue and the paper it prints on unless told otherwise.
struct PrintQueue
{
    std::string name;
    // False when the queue describes no paper (a raw queue).
    bool paperKnown = false;
    // Portrait paper size and the unprintable edges the queue reports, in
    // millimetres.
    double widthMm = 0;
    double lengthMm = 0;
    double leftMm = 0;
    double topMm = 0;
    double rightMm = 0;
    double bottomMm = 0;
    bool landscape = false;
};

// The queue lpoptions, PRINTER or the server names as the default. A server
// that cannot be reached counts as having no default printer.
PrintQueue FindDefaultQueue(PrintDeadline deadline);

// Streams a finished PDF to the queue as one job named `title` (UTF-8).
// Nothing is written to disk on the way; a job the server takes but whose
// document does not arrive whole is cancelled.
void SubmitPdf(const PrintQueue &queue, const QByteArray &pdf, const std::string &title,
               PrintDeadline deadline);

extern const char *const NoDefaultPrinterMessage;
extern const char *const ServerDoesNotAnswerMessage;
