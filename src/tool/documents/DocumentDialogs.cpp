/*
 * Turns the stored pipe-separated filters into Qt name filters and runs the open and save dialogs.
 * Each dialog starts in its folder made absolute and answers none when cancelled or when nothing
 * is chosen, else the first chosen file as an absolute name. The save dialog takes its filter,
 * suffix and offered name from the state and writes the chosen filter back.
 */
#include "tool/documents/DocumentDialogs.h"

#include "desktop/FileHelpers.h"
#include "desktop/ModalRunEnd.h"

#include <QDir>
#include <QFileDialog>

namespace vexa {

QStringList QtNameFilters(const QString& filter, int count)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (count >= 0 && filters.size() >= count)
            break;
        QString description = parts[i];
        // The description's own bracketed list is cut off and rebuilt from the pattern part, whose
        // ";" separators become spaces: "Graph files (*.idl)" with "*.idl" gives "Graph files
        // (*.idl)".
        const qsizetype open = description.indexOf(QLatin1Char('('));
        if (open >= 0)
            description = description.left(open).trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';')).join(QLatin1Char(' '));
        filters.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

std::optional<std::string> ChooseFileToOpen(QWidget* parent, const std::string& folder)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(QString::fromLatin1(OpenDialogFilter)));
    dialog.setDefaultSuffix(QStringLiteral("idt"));
    dialog.setDirectory(AbsoluteFileName(QString::fromStdString(folder)));
    if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return AbsoluteFileName(dialog.selectedFiles().front()).toStdString();
}

std::optional<std::string> ChooseFileToSave(QWidget* parent, TSaveDialogState& state, bool withText)
{
    const QStringList filters = QtNameFilters(QString::fromLatin1(SaveDialogFilter), withText ? 3 : 2);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // The stored index is forced into the filters shown: without the text filter only two are
    // shown, so an index of 3 selects the graph filter.
    const qsizetype filter = std::clamp<qsizetype>(state.filterIndex, 1, filters.size());
    dialog.selectNameFilter(filters[filter - 1]);
    dialog.setDefaultSuffix(QString::fromStdString(state.defaultExtension));
    dialog.setDirectory(AbsoluteFileName(QString::fromStdString(state.initialFolder)));
    dialog.selectFile(QString::fromStdString(state.fileName));
    if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives -1 for a filter not in the list, so the index becomes 0 and falls back to the
    // application filter.
    state.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()) + 1);
    if (state.filterIndex < 1)
        state.filterIndex = sfApplication;
    return AbsoluteFileName(dialog.selectedFiles().front()).toStdString();
}

} // namespace vexa
