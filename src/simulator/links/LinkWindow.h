#pragma once
// TLinkWindow, "Excel links": every link with its channel's name, its cell
// and its direction. It stays on top and keeps its place in the settings
// ("LinkWindow", "Top" and "Left").

#include "model/Identities.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace vexa::sim {

class TLinkWindow : public QDialog {
    Q_OBJECT

public:
    // ChannelName: the name of a channel in the display language.
    TLinkWindow(std::function<QString(TChannelId)> ChannelName, QWidget* parent = nullptr);
    ~TLinkWindow() override;

    void Clear();
    void AddLink(TChannelId ChannelId, const QString& CellText, bool IsInput);
    int Count() const { return FCount; }
    QTableWidget* sgLinks;

private:
    std::function<QString(TChannelId)> FChannelName;
    int FCount = 0;
};

} // namespace vexa::sim
