#pragma once
// The text of the file notice that the tool hands the simulator: the file to
// load, a vertical bar and the document name; or, when the file could not be
// written, "*ERROR*", a vertical bar and the reason. UTF-8 on the socket.

#include <QByteArray>
#include <QString>

namespace vexa {

inline constexpr const char* NoticeErrorMark = "*ERROR*";

QByteArray FileNoticeText(const QString& fileName, const QString& documentName);
QByteArray ErrorNoticeText(const QString& reason);

} // namespace vexa
