/*
 * Unpacks an exception by rethrowing it, picks the text its type offers and shows that in a modal
 * box, under a caption held in one function-local static that setCaption() writes and caption()
 * reads.
 */
#include "ErrorReporting.h"

#include "ClerkError.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ErrorReporting {

namespace {
QString &storedCaption()
{
    static QString caption;
    return caption;
}
} // namespace

void setCaption(const QString &caption)
{
    storedCaption() = caption;
}

QString caption()
{
    // Until a caption is set, or after an empty one, the application's name stands in.
    return storedCaption().isEmpty() ? QCoreApplication::applicationName() : storedCaption();
}

void showException(std::exception_ptr error)
{
    QString message = QStringLiteral("Unknown error");
    bool finishedSentence = false;
    try {
        // Rethrowing is how the type is recovered; `error` must hold an exception, as a null
        // pointer is not allowed here.
        std::rethrow_exception(error);
    } catch (const ClerkError &e) {
        // Ours, in Chinese, and already a finished sentence.
        message = e.text();
        finishedSentence = true;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    QMessageBox box(QMessageBox::Critical, caption(),
                    finishedSentence ? message : messageWithFullStop(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

QString messageWithFullStop(const QString &message)
{
    // "Disk full" gets a stop, "Done." and "(failed)" do not: "." and ")" do not sort after ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace ErrorReporting
