#pragma once
// The size of the screen a widget test was started for: tests/tool/CMakeLists.txt
// names it in VEXA_TEST_SCREEN_SIZE ("WxH") where a test runs on a screen of
// its own choosing (offscreen or under tests/support/under-window-manager.sh).

#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace vexa::test {

// The primary screen's size as "WxH".
inline QString PrimaryScreenSize()
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The size the test was started for; the primary screen's own where none is named.
inline QString ExpectedScreenSize()
{
    const QString named = qEnvironmentVariable("VEXA_TEST_SCREEN_SIZE");
    return named.isEmpty() ? PrimaryScreenSize() : named;
}

} // namespace vexa::test
