#pragma once
// The main window's status bar: from left to right the message panel (hints and
// status texts), the application panel, the simulator panel, the link lamp
// (lime online, red offline) and the link status text filling the rest.
// A plain right click on the link lamp or the link status asks for the link
// trace panel to slide in or out.

#include <QString>
#include <QWidget>

namespace vexa {

struct TStatusPanelWidths {
    int message = 100;
    int application = 200;

    friend bool operator==(const TStatusPanelWidths&, const TStatusPanelWidths&) = default;
};

inline constexpr int SimulatorPanelWidth = 28;
inline constexpr int LinkLampWidth = 19;

// The widths of the two resizable panels for a main window of the given width.
TStatusPanelWidths StatusPanelWidthsFor(int windowWidth);

class TStatusPanels : public QWidget {
    Q_OBJECT

public:
    explicit TStatusPanels(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    QString Message() const { return message_; }
    void SetApplicationText(const QString& text);
    void SetOnline(bool online);
    bool Online() const { return online_; }
    void SetLinkStatus(const QString& text);
    QString LinkStatus() const { return linkStatus_; }
    void SetWidths(TStatusPanelWidths widths);
    TStatusPanelWidths Widths() const { return widths_; }

    // The left edge of the link lamp: everything from here on belongs to the link.
    int LinkPanelsLeft() const { return widths_.message + widths_.application + SimulatorPanelWidth; }

    QSize sizeHint() const override;

signals:
    void LinkPanelsRightClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A double click is no click here.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString message_;
    QString applicationText_;
    QString linkStatus_;
    bool online_ = false;
    TStatusPanelWidths widths_;
};

} // namespace vexa
