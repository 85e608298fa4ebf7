#pragma once
// An event filter for the whole application, made and installed once.

#include <QApplication>
#include <QPointer>

namespace vexa {

// TFilter is a QObject made with its parent. Needs a QApplication; later
// calls change nothing. The filter ends with its application; a later
// application gets one of its own.
template <class TFilter>
void InstallApplicationFilterOnce()
{
    static QPointer<TFilter> installed;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || installed)
        return;
    installed = new TFilter(application);
    application->installEventFilter(installed);
}

} // namespace vexa
