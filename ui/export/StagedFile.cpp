#include "StagedFile.h"

#include "ClerkError.h"
#include "SaveErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Retried(const auto &call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

StagedFile::StagedFile(const QString &target)
{
    // A link is followed, as an editor saving through it would.
    QFileInfo info(target);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        info.setFile(info.canonicalFilePath());
    m_folder = info.absolutePath();
    m_target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folderName = QFile::encodeName(m_folder);

    // A short name of its own, so that a long target name fails only where
    // it is given, and with the umask's permissions, as a new file gets.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_staging = folderName + "/.mivo-" +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        m_fd = Retried([this] {
            return ::open(m_staging.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (m_fd < 0 && (errno != EEXIST || attempt == 100))
            fail(errno);
    }
    // A file that is replaced keeps its permissions.
    struct stat existing;
    if (::stat(m_target.constData(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(m_fd, existing.st_mode & 07777) != 0)
        abandon(errno);
}

StagedFile::~StagedFile()
{
    discard();
}

QString StagedFile::stagingPath() const
{
    return QFile::decodeName(m_staging);
}

void StagedFile::write(const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            abandon(errno);
        at += written;
        left -= written;
    }
}

void StagedFile::commit()
{
    // Some file systems report a full disk only when the data reaches it.
    if (Retried([this] { return ::fsync(m_fd); }) != 0)
        abandon(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        abandon(errno);
    if (::rename(m_staging.constData(), m_target.constData()) != 0)
        abandon(errno);
    m_staging.clear();

    // The new name on the disk too. Many file systems cannot sync a folder;
    // the file is in its place either way.
    const int folderFd =
        ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

void StagedFile::fail(int errorNumber)
{
    throw ClerkError(SaveErrorText(errorNumber), SaveRemedy);
}

void StagedFile::abandon(int errorNumber)
{
    discard();
    fail(errorNumber);
}

void StagedFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_staging.isEmpty()) {
        ::unlink(m_staging.constData());
        m_staging.clear();
    }
}

void StagedFile::save(const QString &target, const QByteArray &bytes)
{
    StagedFile file(target);
    file.write(bytes);
    file.commit();
}
