#pragma once
// The development tool's main window on the serial port of the master-module
// emulator on a pseudo-terminal: the emulator is started paced at the baud
// rate given, the port and the rate go into the tool's settings, and the
// window opens its link from them and is shown.

#include "PtyMasterEmulator.h"

#include "desktop/SettingsStore.h"
#include "link/ComInterface.h"
#include "tool/MainWindow.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace vexa::test {

inline std::unique_ptr<TMainWindow> ToolWindowOnTheEmulator(TPtyMasterEmulator& emulator, int baud)
{
    emulator.Emulator().SetBaudRate(baud);
    emulator.Start();
    SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
    SettingsStore().setValue("Communication/BaudRate", baud);
    auto window = std::make_unique<TMainWindow>(TComInterface::CreateOnSerialPort(SettingsStore(), true));
    window->CreateSatelliteForms(false);
    window->show();
    return window;
}

} // namespace vexa::test
