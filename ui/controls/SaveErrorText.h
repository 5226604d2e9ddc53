#pragma once

#include <QString>

// Why a file could not be saved, in Chinese, from the system's error number:
// "磁盘空间不足", "没有写入权限", "文件名过长", "文件夹不存在"…; errors without
// a text of their own give the system's.
QString SaveErrorText(int errorNumber);

// What the clerk can do about a file that could not be saved.
extern const QString SaveRemedy;

// The error box's text for `path`: "无法保存文件“…”：<cause>。<remedy>". A
// reason of ours (a ClerkError's text) already says what to do; any other,
// such as a library's English message, gets SaveRemedy.
QString SaveFailureText(const QString &path, const QString &reason);
