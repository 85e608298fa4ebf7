/*
 * Shows a failed file operation as an error box that names the file; the order of the catches
 * decides which text and help context appear.
 */
#include "simulator/FileRefusal.h"

#include "model/Exceptions.h"
#include "model/FileNamedFailure.h"
#include "model/UserInteraction.h"

namespace vexa::sim {

void ShowFileRefusal(std::exception_ptr failure, const QString& fileName)
{
    const std::string name = fileName.toStdString();
    try {
        // Rethrows with the file name attached so the catches can sort the failure; a cancellation
        // is caught first and shows nothing.
        RethrowNamingTheFile(failure, name);
    } catch (const EOperationCancelled&) {
    } catch (const Exception& error) {
        CurrentUserInteraction().ShowMessageBox(error.Message(), mkError, mbOK, error.HelpContext(), 0);
    } catch (const std::exception& error) {
        CurrentUserInteraction().ShowMessageBox(TextNamingFile(error.what(), name), mkError, mbOK, 0, 0);
    }
}

} // namespace vexa::sim
