#include "ReadErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QString ReadErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("文件不存在");
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读取权限");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    case ELOOP:
        return QStringLiteral("文件的链接绕成了圈");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正在使用中");
    default:
        return QStringLiteral("系统错误（错误号%1）").arg(errorNumber);
    }
}

std::optional<QString> OpenForReading(QFile &file)
{
    // A folder opens for reading on this system and fails only at the
    // first read; it is named for what it is before.
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return ReadErrorText(EISDIR);
    // A named pipe or a device would hold the window up waiting for data.
    if (info.exists() && !info.isFile())
        return QStringLiteral("这不是普通文件");
    if (file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Qt's error text may be English: the system's number is asked again.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return QStringLiteral("无法打开");
    }
    return ReadErrorText(errno);
}
