// vexa_manualpdf: prints a manual's Markdown chapters into one PDF file.
//
//   vexa_manualpdf --title TEXT [--subtitle TEXT] [--version TEXT] --output FILE.pdf CHAPTERS.txt
//
// CHAPTERS.txt names the chapter files, one a line, in reading order.

#include "ChapterList.h"
#include "ManualBook.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

using namespace vexa::manual;

namespace {

// Qt's own notices (a missing runtime folder and the like) would only clutter
// the build's output; warnings of the layout that matter end the program.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[])
{
    // Nothing is shown: the fonts are all this program needs of a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints a manual's Markdown chapters into one PDF file."));
    parser.addHelpOption();
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("The manual's title."), QStringLiteral("text"));
    const QCommandLineOption subtitle(QStringLiteral("subtitle"), QStringLiteral("A line below the title."),
                                      QStringLiteral("text"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("The version line."), QStringLiteral("text"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("The PDF file to write."), QStringLiteral("file"));
    parser.addOptions({title, subtitle, version, output});
    parser.addPositionalArgument(QStringLiteral("chapters"), QStringLiteral("The list of chapter files."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !parser.isSet(output) || !parser.isSet(title)) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    const TChapterList chapters = ReadChapterList(parser.positionalArguments().constFirst());
    if (!chapters.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(chapters.error));
        return 1;
    }
    TManualBook book({parser.value(title), parser.value(subtitle), parser.value(version)});
    QString error;
    for (const QString& chapter : chapters.files) {
        if (!book.AddChapter(chapter, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    if (!book.Print(parser.value(output), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
