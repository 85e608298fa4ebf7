// The printer the print command offers at its start, and the PDF file it
// suggests.

#include "reports/PrintCommand.h"
#include "reports/SystemPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

using namespace vexa;

TEST(SystemPrinters, TheRememberedPrinterElseTheDefaultElseThePdfFile)
{
    // The first value lists the printer names and the second names the default, here Workshop.
    const TSystemPrinters office{{"Office", "Workshop", "PDF"}, "Workshop"};
    const TSystemPrinters noDefault{{"Office", "Workshop"}, ""};
    // A remembered empty string stands for the PDF file and nullopt for nothing remembered. An
    // offered nullopt means the PDF file.
    const struct {
        const char* name;
        TSystemPrinters printers;
        std::optional<QString> remembered;
        std::optional<QString> offered;
    } cases[] = {
        {"nothing remembered: the default", office, std::nullopt, QString("Workshop")},
        {"the one printed on last", office, QString("Office"), QString("Office")},
        {"the PDF file printed on last", office, QString(""), std::nullopt},
        {"a remembered printer that is gone: the default", office, QString("Basement"), QString("Workshop")},
        {"no default: the first", noDefault, std::nullopt, QString("Office")},
        {"no system printer: the PDF file", {}, std::nullopt, std::nullopt},
        {"no system printer, one remembered: the PDF file", {}, QString("Office"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartPrinterName(c.printers, c.remembered), c.offered) << c.name;
}

TEST(SuggestedPdfFile, TheDocumentsFolderNeverTheWorkingDirectory)
{
    const QString home = QDir::homePath();
    const struct {
        const char* document;
        const char* folder;
        QString suggested;
    } cases[] = {
        {"/data/cranes/crane.idt", "/data/cranes/", "/data/cranes/crane.pdf"},
        {"/data/cranes/crane.idt", "./", "/data/cranes/crane.pdf"},
        {"crane.idt", "/srv/docs", "/srv/docs/crane.pdf"},
        {"", "/srv/docs/", "/srv/docs/NoName.pdf"},
        {"", "./", home + "/NoName.pdf"},
        {"crane.idt", "", home + "/crane.pdf"},
        {"crane.idt", "apps/", home + "/apps/crane.pdf"},
    };
    // A relative or empty folder is never used as it stands. With ./ the document's own folder is
    // used when it is absolute, otherwise home. An empty folder gives home, apps/ resolves under
    // home, and an empty document name gives NoName.pdf.
    for (const auto& c : cases)
        EXPECT_EQ(SuggestedPdfFile(c.document, c.folder), c.suggested) << c.document << " in " << c.folder;
}
