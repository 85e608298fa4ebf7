/*
 * Finds and loads the office plug-in once per process and hands out sessions made by its entry
 * point. LoadPlugin runs its search a single time under a once flag. The folders come from
 * PluginFolders, fed by the program's folder and VEXA_PLUGIN_PATH, and the first folder holding
 * the library file decides the outcome. The entry point or failure text is kept in a static and
 * shared by every later CreateOfficeSession call, which either raises the stored failure or wraps
 * a new session for its caller.
 */
#include "platform/spreadsheet/OfficeSessionLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

namespace vexa::spreadsheet {

namespace {

struct TLoadedPlugin {
    // Kept for the life of the process: the office's libraries do not like to go.
    std::unique_ptr<QLibrary> library;
    // Null exactly when loading failed; failure then holds the reason the caller is given.
    TCreateOfficeSession create = nullptr;
    std::string failure;
};

QString ProgramFolder()
{
    // Before (or without) an application object: the folder of the process's file.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return folder.isEmpty() ? QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() : folder;
}

const TLoadedPlugin& LoadPlugin()
{
    static std::once_flag once;
    static TLoadedPlugin plugin;
    std::call_once(once, [] {
        std::optional<QString> setting;
        // A variable that is set but empty yields no folders, so the message below ends "was not
        // found."
        if (qEnvironmentVariableIsSet(PluginPathVariable))
            setting = qEnvironmentVariable(PluginPathVariable);
        const QStringList folders = PluginFolders(ProgramFolder(), setting);
        QStringList tried;
        for (const QString& folder : folders) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(CalcPluginName));
            if (!QFileInfo::exists(path)) {
                tried << path;
                continue;
            }
            // Never unloaded, not even when the object goes at the process's end.
            auto library = std::make_unique<QLibrary>(path);
            library->setLoadHints(QLibrary::PreventUnloadHint);
            // The first existing file settles the search: when it lacks the entry point, no later
            // folder is tried and the loader's error text becomes the failure.
            if (auto create = reinterpret_cast<TCreateOfficeSession>(library->resolve(CreateOfficeSessionSymbol))) {
                plugin.create = create;
                plugin.library = std::move(library);
                return;
            }
            plugin.failure = library->errorString().toStdString();
            return;
        }
        plugin.failure = std::string(CalcPluginName) + " was not found" +
                         (tried.isEmpty() ? std::string(".")
                                          : " (looked for " + tried.join(QStringLiteral(", ")).toStdString() + ").");
    });
    return plugin;
}

} // namespace

QStringList PluginFolders(const QString& programFolder, const std::optional<QString>& pluginPath)
{
    if (pluginPath)
        return pluginPath->isEmpty() ? QStringList() : QStringList{*pluginPath};
    // For "/opt/vexa/bin" this gives "/opt/vexa/bin" and "/opt/vexa/lib/vexa".
    QStringList folders{programFolder, QDir::cleanPath(programFolder + QStringLiteral("/../lib/vexa"))};
    // A program of the build tree finds the library where the build put it.
    const QString buildTree = QStringLiteral(VEXA_BUILD_TREE);
    // Comparing with the build tree plus "/" keeps a sibling folder such as "<tree>2" from
    // matching.
    if (programFolder == buildTree || programFolder.startsWith(buildTree + QLatin1Char('/')))
        folders << QStringLiteral(VEXA_BUILD_PLUGIN_DIR);
    return folders;
}

std::unique_ptr<TOfficeSession> CreateOfficeSession()
{
    const TLoadedPlugin& plugin = LoadPlugin();
    if (!plugin.create)
        throw ESpreadsheetError("The spreadsheet link's library could not be loaded: " + plugin.failure);
    // Each call makes a separate session from the same entry point, and the unique_ptr takes the
    // ownership the plug-in hands over.
    return std::unique_ptr<TOfficeSession>(plugin.create());
}

} // namespace vexa::spreadsheet
