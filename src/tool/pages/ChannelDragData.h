#pragma once
// What a dragged channel cell carries: the cell itself, so that the cell under
// the mouse can tell where the drag came from. Dragging only ever happens
// inside one program.

#include <QMimeData>
#include <QPointer>

namespace vexa {

class TChannelDragData : public QMimeData {
    Q_OBJECT

public:
    static constexpr const char* Format = "application/x-vexa-channel-cell";

    explicit TChannelDragData(QObject* source);

    // The dragged cell; null once it is gone.
    QObject* Source() const { return source_.data(); }
    // The source of a drag's data, or null when the data comes from elsewhere.
    static QObject* SourceOf(const QMimeData* data);

private:
    QPointer<QObject> source_;
};

} // namespace vexa
