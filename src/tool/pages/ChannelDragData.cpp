#include "tool/pages/ChannelDragData.h"

namespace vexa {

TChannelDragData::TChannelDragData(QObject* source)
    : source_(source)
{
    // The format marks the data for other widgets; the pointer never leaves the program.
    setData(QString::fromLatin1(Format), QByteArray());
}

QObject* TChannelDragData::SourceOf(const QMimeData* data)
{
    const auto* own = qobject_cast<const TChannelDragData*>(data);
    return own ? own->Source() : nullptr;
}

} // namespace vexa
