// The plug-in of the KDE file managers' properties dialog: adds the page
// "File info" for one selected local file of the system's types. It only
// reads the file, never marks the dialog changed, and lets no exception out
// into the file manager.

#include "FileInfoPage.h"

#include "shellext/FileInfoContent.h"

#include <KFileItem>
#include <KPluginFactory>
#include <KPropertiesDialog>

#include <QFile>
#include <QLocale>
#include <QVariantList>

#include <memory>

namespace vexa {

class TPropertySheetExt : public KPropertiesDialogPlugin {
    Q_OBJECT
public:
    TPropertySheetExt(QObject* parent, const QVariantList& args);
};

TPropertySheetExt::TPropertySheetExt(QObject* parent, const QVariantList&)
    : KPropertiesDialogPlugin(qobject_cast<KPropertiesDialog*>(parent))
{
    try {
        if (!properties)
            return;
        const KFileItemList items = properties->items();
        if (items.count() != 1)
            return;
        const QString path = items.first().localPath();
        if (path.isEmpty())
            return;
        const QByteArray fileName = QFile::encodeName(path);
        const TFileInfoContent content = ReadFileInfo(std::string(fileName.constData(), fileName.size()),
                                                      QString(QLocale().decimalPoint()).toStdString());
        auto page = std::make_unique<TFileInfoPage>(content);
        properties->addPage(page.get(), QStringLiteral("File info"));
        page.release(); // the dialog owns its pages
    } catch (...) {
        // The dialog goes on without the page.
    }
}

K_PLUGIN_CLASS_WITH_JSON(TPropertySheetExt, "VEXAdevShellExt.json")

} // namespace vexa

#include "PropertySheetExt.moc"
