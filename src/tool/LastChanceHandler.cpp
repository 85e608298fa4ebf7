/*
 * Turns an exception that reached the top into a message. LastChanceReport rethrows it to tell the
 * program's own EVEXAExcept apart from any other type, and ApplicationException shows the result
 * in an error box. TToolApplication sends every exception that escapes event delivery down this
 * path.
 */
#include "tool/LastChanceHandler.h"

#include "desktop/SettingsStore.h"
#include "model/Exceptions.h"
#include "model/UserInteraction.h"
#include "tool/ProgramTitle.h"

namespace vexa {

TLastChanceReport LastChanceReport(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EVEXAExcept& e) {
        return {e.Message(), e.HelpContext()};
    } catch (...) {
        // Any other type, standard exceptions included, gets the general text and help context 0.
        return {UnexpectedProblemText, 0};
    }
}

void ApplicationException(std::exception_ptr failure)
{
    const TLastChanceReport report = LastChanceReport(failure);
    CurrentUserInteraction().ShowMessageBox(report.text, mkError, mbOK, report.helpContext, 2);
}

TToolApplication::TToolApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The settings store's program name is set as soon as the application object exists.
    SetSettingsProgram(QString::fromLatin1(SettingsProgramName));
}

bool TToolApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Telling the user must not itself end the program.
        try {
            ApplicationException(std::current_exception());
        } catch (...) {
        }
        // The failed event is reported to Qt as not handled.
        return false;
    }
}

} // namespace vexa
