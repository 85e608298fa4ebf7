#pragma once
// What the program properties dialog shows and what its OK does: the serial
// port and speed of the link, the modem device, the four switches and the
// language of the names. OK writes the settings and acts at once.

#include <QString>
#include <QStringList>

#include <functional>

namespace vexa {

class TComInterface;

inline constexpr int LowSpeedRate = 9600;
inline constexpr int NormalSpeedRate = 57600;

struct TPropertiesChoice {
    QString comPort;          // a device path, or the old port number
    bool lowSpeed = false;    // 9600 baud, else 57600
    QString modemDevice;      // empty while no modem device is listed
    bool sendWarnings = true;
    bool vxHints = true;
    bool alwaysOnTop = true;
    bool dontShowSplash = false;
    int nameDisplay = -1;     // 0 language 1, 1 language 2, 2 tags; -1 none chosen
};

// What the dialog shows when it opens: the link's port and speed, the
// configured modem device, the switches and the name language in use.
TPropertiesChoice CurrentPropertiesChoice(const TComInterface* link);

// The device to select: the configured one when listed, else the first; -1
// for an empty list.
int ModemDeviceIndex(const QStringList& devices, const QString& configured);

// The ports offered: the ones the system lists, and the configured one when
// it is not among them (pseudo-terminals are not listed).
QStringList OfferedComPorts(const QStringList& listed, const QString& configured);

// The views that show names again after the name language changed.
struct TPropertiesViews {
    std::function<void()> refreshNames; // the main window
    std::function<void()> multimeterRows;
    std::function<void()> channelEditor;
};

// OK: the link's port and speed change when they differ (not over a modem,
// which leaves "ComPort", "BaudRate" and the serial fallback alone), a closed
// port is opened at once (a failure is said in the error box), the
// settings are written, the satellite windows follow "AlwaysOnTop", and a
// changed name language is written and shown.
void ApplyPropertiesChoice(const TPropertiesChoice& choice, TComInterface* link, const TPropertiesViews& views);

} // namespace vexa
