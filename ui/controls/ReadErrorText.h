#pragma once

#include <QString>

#include <optional>

class QFile;

// Why a file could not be read, in Chinese, from the system's error number:
// "文件不存在", "没有读取权限", "这是一个文件夹，不是文件"…; never the
// system's or Qt's own sentence, which may be English.
QString ReadErrorText(int errorNumber);

// Opens `file` for reading. On failure, the cause in the words above.
std::optional<QString> OpenForReading(QFile &file);
