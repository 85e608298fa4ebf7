/*
 * Adapts the model's interaction interface to Qt: message text goes to the program's message box,
 * and busy calls push or pop the application's wait cursor, counted so that teardown can pop
 * whatever is left.
 */
#include "desktop/QtUserInteraction.h"

#include "desktop/MessageDlg.h"

#include <QApplication>

namespace vexa {

QtUserInteraction::~QtUserInteraction()
{
    // Uninstalls itself only while it is still the current interaction, so an interaction
    // installed later stays in place.
    if (&CurrentUserInteraction() == this)
        InstallUserInteraction(nullptr);
    // After the application object is gone there is no cursor left to restore.
    if (qGuiApp)
        while (busyDepth_ > 0)
            SetBusy(false);
}

int QtUserInteraction::ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                                      int defaultButton)
{
    return vexa::ShowMessageBox(QString::fromStdString(text), kind, buttons, helpContext, defaultButton);
}

void QtUserInteraction::SetBusy(bool busy)
{
    if (!qGuiApp)
        return;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

bool NobodyCanAnswerBoxes()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void InstallQtUserInteraction()
{
    // A function-local static, so repeated calls install the same object, which lives until the
    // process exits.
    static QtUserInteraction interaction;
    InstallUserInteraction(&interaction);
}

} // namespace vexa
