#include "ManualBook.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <vector>

namespace vexa::manual {

namespace {

// The page: A4 with these margins (millimetres); the page number sits in the
// foot margin.
constexpr double MarginLeft = 20, MarginTop = 18, MarginRight = 20, MarginBottom = 22;
constexpr double PageWidth = 210, PageHeight = 297;
constexpr int Resolution = 300; // dots per inch of the laid-out pages

// Pictures are sized in the document's pixels (96 to the inch).
constexpr double DocumentDpi = 96.0;
double MillimetresToDocumentPixels(double mm) { return mm / 25.4 * DocumentDpi; }
// A picture is at most as wide as the text and at most this share of the
// text's height; a small one keeps its size.
constexpr double MaxPictureHeightShare = 0.42;

QFont BodyFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10.0);
    return font;
}

// One entry of the contents list.
struct TContentsEntry {
    int level = 1;   // 1 chapter, 2 section
    QString text;    // with its number
    int page = 0;    // page of the whole book, from 1
};

QPageLayout BookPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(MarginLeft, MarginTop, MarginRight, MarginBottom), QPageLayout::Millimeter);
}

// Tables of the chapters: thin ruled grid over the whole text width.
void FormatTables(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(0.5);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(QBrush(QColor(0x90, 0x90, 0x90)));
            format.setCellSpacing(0);
            format.setCellPadding(3);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            format.setTopMargin(4);
            format.setBottomMargin(8);
            table->setFormat(format);
            // The header row shaded.
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(0, column);
                QTextCharFormat cellFormat = cell.format();
                cellFormat.setBackground(QColor(0xE8, 0xE8, 0xE8));
                cell.setFormat(cellFormat);
            }
        }
        FormatTables(child);
    }
}

// The page of a block's first line (a line that does not fit moves to the next
// page; the block's own box may start on the page before).
int PageOf(const QTextDocument& document, const QTextBlock& block, double pageHeight)
{
    double top = document.documentLayout()->blockBoundingRect(block).top();
    if (block.layout() && block.layout()->lineCount() > 0)
        top += block.layout()->lineAt(0).y();
    return int((top + 1) / pageHeight);
}

// A heading left alone at the foot of a page moves to the next page, with the
// text it heads.
void KeepHeadingsWithText(QTextDocument& document, double pageHeight)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (block.blockFormat().headingLevel() < 2 || !next.isValid() || next.blockFormat().headingLevel() > 0)
            continue;
        // The block after the heading may be inside a table or a picture's
        // paragraph: the next top-level position decides.
        const QTextBlock after = document.findBlock(block.position() + block.length());
        if (!after.isValid() || PageOf(document, after, pageHeight) <= PageOf(document, block, pageHeight))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
        // Qt lays out again only from the changed block on, and a picture's
        // paragraph moved by it leaves the blocks after it without lines:
        // they would print as nothing. The whole chapter is laid out anew.
        document.markContentsDirty(0, document.characterCount());
    }
}

} // namespace

TManualBook::TManualBook(TBookTitle title) : title_(std::move(title)) {}

TManualBook::~TManualBook() = default;

bool TManualBook::AddChapter(const QString& markdownFile, QString* error)
{
    QFile file(markdownFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(markdownFile, file.errorString());
        return false;
    }
    const QString markdown = QString::fromUtf8(file.readAll());
    const QDir folder = QFileInfo(markdownFile).absoluteDir();

    auto chapter = std::make_unique<QTextDocument>();
    chapter->setDefaultFont(BodyFont());
    chapter->setDocumentMargin(0);
    // Text such as "<name>" is text: the chapters hold no HTML.
    chapter->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                   QTextDocument::MarkdownNoHTML));
    const int number = int(chapters_.size()) + 1;

    const double textWidth = MillimetresToDocumentPixels(PageWidth - MarginLeft - MarginRight);
    const double textHeight = MillimetresToDocumentPixels(PageHeight - MarginTop - MarginBottom);
    int sections = 0;
    bool titled = false;
    for (QTextBlock block = chapter->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 1 || level == 2) {
            QTextCursor heading(block);
            if (level == 1 && !titled) {
                titled = true;
                heading.insertText(QString::number(number) + QStringLiteral("  "));
            } else if (level == 2) {
                heading.insertText(QStringLiteral("%1.%2  ").arg(number).arg(++sections));
            }
        }
        // Code lines wrap at the page's edge rather than run past it.
        if (block.blockFormat().nonBreakableLines()) {
            QTextBlockFormat format = block.blockFormat();
            format.setNonBreakableLines(false);
            QTextCursor(block).setBlockFormat(format);
        }
        // Pictures: read from the chapter's folder, fitted to the page.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString path = QDir::cleanPath(folder.absoluteFilePath(format.name()));
            QImage image(path);
            if (image.isNull()) {
                *error = QStringLiteral("%1: the picture %2 cannot be read").arg(markdownFile, format.name());
                return false;
            }
            const QUrl name = QUrl::fromLocalFile(path);
            chapter->addResource(QTextDocument::ImageResource, name, image);
            double width = image.width();
            double height = image.height();
            const double scale = std::min({1.0, textWidth / width, textHeight * MaxPictureHeightShare / height});
            format.setName(name.toString());
            format.setWidth(width * scale);
            format.setHeight(height * scale);
            QTextCursor picture(chapter.get());
            picture.setPosition(fragment.position());
            picture.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            picture.setCharFormat(format);
        }
        if (!titled && block.text().trimmed().isEmpty())
            continue;
        if (!titled) {
            *error = QStringLiteral("%1 does not start with its title (a line \"# Title\")").arg(markdownFile);
            return false;
        }
    }
    if (!titled) {
        *error = QStringLiteral("%1 does not start with its title (a line \"# Title\")").arg(markdownFile);
        return false;
    }
    chapters_.push_back(std::move(chapter));
    return true;
}

bool TManualBook::Print(const QString& pdfFile, QString* error)
{
    QSaveFile output(pdfFile);
    if (!output.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(pdfFile, output.errorString());
        return false;
    }
    QPdfWriter writer(&output);
    writer.setPageLayout(BookPageLayout());
    writer.setResolution(Resolution);
    writer.setTitle(title_.title);
    writer.setCreator(QStringLiteral("VEXA manual printer"));
    const QSizeF page(writer.width(), writer.height()); // the text area in device pixels
    // Margins of the front pages are given in the document's pixels.
    const double textHeight = MillimetresToDocumentPixels(PageHeight - MarginTop - MarginBottom);

    // Where every chapter and section landed, counted from the first chapter's page.
    std::vector<TContentsEntry> entries;
    int bodyPages = 0;
    for (auto& chapter : chapters_) {
        FormatTables(chapter->rootFrame());
        chapter->documentLayout()->setPaintDevice(&writer);
        chapter->setPageSize(page);
        KeepHeadingsWithText(*chapter, page.height());
        for (QTextBlock block = chapter->begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level != 1 && level != 2)
                continue;
            entries.push_back({level, block.text().trimmed(), bodyPages + PageOf(*chapter, block, page.height())});
        }
        // A block of text without lines would print as nothing.
        const int pages = chapter->pageCount(); // lays the whole chapter out
        for (QTextBlock block = chapter->begin(); block.isValid(); block = block.next()) {
            if (!block.text().trimmed().isEmpty() && (!block.layout() || block.layout()->lineCount() == 0)) {
                *error = QStringLiteral("The text \"%1\" could not be laid out").arg(block.text().left(60));
                return false;
            }
        }
        bodyPages += pages;
    }

    // The title page and the contents list; their page count moves the body.
    auto front = std::make_unique<QTextDocument>();
    auto fillFront = [&](int bodyOffset) {
        front = std::make_unique<QTextDocument>();
        front->setDefaultFont(BodyFont());
        front->setDocumentMargin(0);
        front->documentLayout()->setPaintDevice(&writer);
        front->setPageSize(page);
        // The title a third down the first page.
        QTextFrameFormat frame = front->rootFrame()->frameFormat();
        frame.setTopMargin(textHeight * 0.3);
        front->rootFrame()->setFrameFormat(frame);
        QTextCursor cursor(front.get());
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextCharFormat big;
        big.setFontPointSize(26);
        big.setFontWeight(QFont::Bold);
        cursor.setBlockFormat(centred);
        cursor.setCharFormat(big);
        cursor.insertText(title_.title);
        QTextBlockFormat line;
        line.setAlignment(Qt::AlignHCenter);
        line.setTopMargin(textHeight * 0.02);
        QTextCharFormat normal;
        normal.setFontPointSize(13);
        cursor.insertBlock(line, normal);
        cursor.insertText(title_.subtitle);
        cursor.insertBlock(line, normal);
        cursor.insertText(title_.version);

        QTextBlockFormat contentsTitle;
        contentsTitle.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        contentsTitle.setBottomMargin(textHeight * 0.015);
        QTextCharFormat heading;
        heading.setFontPointSize(18);
        heading.setFontWeight(QFont::Bold);
        cursor.insertBlock(contentsTitle, heading);
        cursor.insertText(QStringLiteral("Contents"));

        QTextTableFormat tableFormat;
        tableFormat.setBorder(0);
        tableFormat.setCellPadding(1);
        tableFormat.setCellSpacing(0);
        tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                               QTextLength(QTextLength::PercentageLength, 10)});
        QTextTable* table = cursor.insertTable(int(entries.size()), 2, tableFormat);
        for (int row = 0; row < int(entries.size()); ++row) {
            const TContentsEntry& entry = entries[size_t(row)];
            QTextCharFormat text;
            QTextBlockFormat left;
            if (entry.level == 1) {
                text.setFontWeight(QFont::Bold);
                left.setTopMargin(textHeight * 0.008);
            } else {
                left.setIndent(1);
            }
            QTextCursor cell = table->cellAt(row, 0).firstCursorPosition();
            cell.setBlockFormat(left);
            cell.insertText(entry.text, text);
            QTextBlockFormat right = left;
            right.setIndent(0);
            right.setAlignment(Qt::AlignRight);
            cell = table->cellAt(row, 1).firstCursorPosition();
            cell.setBlockFormat(right);
            cell.insertText(QString::number(entry.page + bodyOffset + 1), text);
        }
    };
    fillFront(0);
    const int frontPages = front->pageCount();
    fillFront(frontPages);

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("Cannot print to %1").arg(pdfFile);
        return false;
    }
    QFont footFont = BodyFont();
    footFont.setPointSizeF(8.5);
    int number = 0;
    auto printPages = [&](QTextDocument& document) {
        for (int index = 0; index < document.pageCount(); ++index) {
            if (number > 0)
                writer.newPage();
            ++number;
            painter.save();
            painter.translate(0, -index * page.height());
            document.drawContents(&painter, QRectF(QPointF(0, index * page.height()), page));
            painter.restore();
            if (number == 1)
                continue; // the title page has no foot
            painter.save();
            painter.setFont(footFont);
            painter.setPen(QColor(0x40, 0x40, 0x40));
            const double gap = writer.resolution() * 8 / 25.4; // 8 mm below the text
            const QRectF foot(0, page.height() + gap * 0.5, page.width(), gap);
            painter.drawLine(QPointF(0, foot.top()), QPointF(page.width(), foot.top()));
            painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, title_.title);
            painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(number));
            painter.restore();
        }
    };
    printPages(*front);
    for (auto& chapter : chapters_)
        printPages(*chapter);
    painter.end();

    if (!output.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(pdfFile, output.errorString());
        return false;
    }
    return true;
}

} // namespace vexa::manual
