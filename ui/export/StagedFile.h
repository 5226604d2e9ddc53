#pragma once

#include <QByteArray>
#include <QString>

// A file that takes its name only once all of it is on the disk: it is
// written under a temporary name in the target's folder, synced, and then
// renamed over the target. Until commit() succeeds there is no file of the
// target's name, or the old one as it was; a staged file never committed is
// removed. Failures throw ClerkError naming the system's cause.
class StagedFile
{
public:
    explicit StagedFile(const QString &target);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // For a library that writes a file of its own (libxlsxwriter): it
    // writes here, and commit() then takes what it wrote.
    QString stagingPath() const;

    void write(const QByteArray &bytes);
    // Flushes the staged file to the disk and puts it in the target's place.
    void commit();

    // The whole of `bytes` as the target, or no change to it.
    static void save(const QString &target, const QByteArray &bytes);

private:
    [[noreturn]] static void fail(int errorNumber);
    [[noreturn]] void abandon(int errorNumber);
    void discard();

    QString m_folder;
    QByteArray m_target;
    QByteArray m_staging;
    int m_fd = -1;
};
