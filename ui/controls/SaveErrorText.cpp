/*
 * Builds the Chinese text for a failed save in two steps: SaveErrorText() turns an errno value
 * into a short cause without closing punctuation, and SaveFailureText() joins path, cause and
 * remedy into the full message.
 */
#include "SaveErrorText.h"

#include <QDir>

#include <cerrno>
#include <cstring>

const QString SaveRemedy = QStringLiteral("请换一个文件夹或文件名！");

QString SaveErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("没有写入权限");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    // Saving creates the file itself, so what is missing is a folder on its path.
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    case EFBIG:
        return QStringLiteral("文件过大");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正在使用中");
    default:
        return QStringLiteral("系统错误（%1）")
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

QString SaveFailureText(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("无法保存文件“%1”：").arg(QDir::toNativeSeparators(path));
    // A reason ending in "！" is taken to hold its own advice, and adding the remedy would give it
    // twice.
    if (reason.endsWith(QStringLiteral("！")))
        return text + reason;
    // The libraries' sentences bring their own full stop.
    QString cause = reason.trimmed();
    // "Disk full. " is trimmed and loses its stop, then gets "。" and the remedy, so no double stop
    // appears.
    while (cause.endsWith(u'.') || cause.endsWith(u'。'))
        cause.chop(1);
    return text + cause + QStringLiteral("。") + SaveRemedy;
}
