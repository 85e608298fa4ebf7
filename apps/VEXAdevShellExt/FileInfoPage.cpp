/*
 * Builds a read-only Qt page that shows one file's header fields at fixed positions given in
 * dialog units. DialogUnits turns those units into pixels from the page's font, and PageBuilder
 * uses them to create labels, plain-text edits and picture labels as children of the page. The
 * constructor reads each field of the TFileInfoContent and places it. A field whose Shown flag is
 * false is still created but hidden. The logo and lock come from FileInfoPictures, painted at the
 * exact pixel size of their rectangles.
 */
#include "FileInfoPage.h"

#include "FileInfoPictures.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

namespace vexa {

namespace {

// Dialog units of the page's font: a quarter of the average character width
// across, an eighth of the character height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetricsF metrics(font);
        // The 52 letters averaged, then quartered: a 364-pixel string gives an average of 7 and x_
        // = 1.75, so column 58 lands at qRound(101.5) = 102 pixels.
        x_ = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52 / 4;
        // A 16-pixel line height gives y_ = 2, so the 8-unit height of a one-line field is exactly
        // one line of text.
        y_ = metrics.height() / 8;
    }
    QRect Rect(int x, int y, int width, int height) const
    {
        // Each value is rounded on its own, so a rectangle's right edge can be one pixel off from
        // rounding x + width together.
        return QRect(qRound(x * x_), qRound(y * y_), qRound(width * x_), qRound(height * y_));
    }
    int X(int units) const { return qRound(units * x_); }

private:
    // Pixels per dialog unit; the constructor always overwrites both.
    qreal x_ = 1;
    qreal y_ = 1;
};

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The files keep line breaks as CR LF.
QString MultiLine(const std::string& text)
{
    QString lines = FromUtf8(text);
    // CR LF pairs must go first; replacing lone CRs first would turn every pair into two line
    // breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QString DateText(const TFileInfoDateField& field)
{
    // A date marked invalid shows as an empty label rather than as a made-up date.
    if (!field.Valid)
        return QString();
    const TFileInfoDate& d = field.Date;
    const QDateTime dateTime(QDate(d.Year, d.Month, d.Day), QTime(d.Hour, d.Minute, d.Second));
    // Formatted in the default locale's short form.
    return QLocale().toString(dateTime, QLocale::ShortFormat);
}

class PageBuilder {
public:
    // The units come from the page's font at construction, so a later font change does not move
    // the widgets.
    explicit PageBuilder(QWidget* page) : page_(page), units_(page->font()) {}

    // A one-line text; file texts are never taken as markup.
    QLabel* Text(const char* name, const QString& text, bool shown, QRect rect)
    {
        auto* label = new QLabel(text, page_);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        // No wrapping, because every text rectangle is only 8 units, one line, tall.
        label->setWordWrap(false);
        label->setGeometry(rect);
        label->setVisible(shown);
        return label;
    }
    // A label left of its field: at least as wide as its text, never into the field.
    void Label(const char* name, const QString& text, bool shown, int x, int y, int width)
    {
        QLabel* label = Text(name, text, shown, units_.Rect(x, y, width, 8));
        // The room runs from the label's x to one unit before the field column 58. At x = 8 that
        // is 49 units, qRound(85.75) = 86 pixels at x_ = 1.75. A 75-pixel label whose text needs
        // 90 pixels is widened to 86.
        const int room = units_.X(58 - x - 1);
        label->resize(qMin(room, qMax(label->width(), label->sizeHint().width())), label->height());
    }
    // The default width of 158 runs from column 58 to 216, inside the page's minimum width of 224.
    void Field(const char* name, const std::string& text, bool shown, int y, int width = 158)
    {
        Text(name, FromUtf8(text), shown, units_.Rect(58, y, width, 8));
    }
    void Edit(const char* name, const std::string& text, bool shown, int y)
    {
        auto* edit = new QPlainTextEdit(page_);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Lines wrap at the widget width, so a horizontal bar is never needed.
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        edit->setPlainText(MultiLine(text));
        // 46 units high: the comment at 66 ends at 112, before the log header at 120, and the log
        // comment at 153 ends at 199, inside the page's 207.
        edit->setGeometry(units_.Rect(58, y, 158, 46));
        edit->setVisible(shown);
    }
    QLabel* Picture(const char* name, QRect rect, const QPixmap& pixmap, bool shown)
    {
        auto* label = new QLabel(page_);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(rect);
        label->setPixmap(pixmap);
        label->setVisible(shown);
        return label;
    }
    const DialogUnits& Units() const { return units_; }

private:
    // The parent of every created widget; Qt deletes them with the page.
    QWidget* page_;
    DialogUnits units_;
};

} // namespace

TFileInfoPage::TFileInfoPage(const TFileInfoContent& c, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FileInfoPage"));
    PageBuilder b(this);
    const DialogUnits& u = b.Units();
    // 224 x 207 units encloses every child: the logo reaches 217 across and the log comment 199
    // down.
    setMinimumSize(u.Rect(0, 0, 224, 207).size());

    b.Text("Heading", FromUtf8(c.Heading.Text), c.Heading.Shown, u.Rect(8, 8, 160, 8));
    b.Text("Creator", FromUtf8(c.Creator.Text), c.Creator.Shown, u.Rect(8, 18, 160, 8));
    const QRect logoRect = u.Rect(170, 7, 47, 20);
    // Painted at the rectangle's pixel size, so the label never scales it.
    b.Picture("Logo", logoRect, PaintFileInfoLogo(logoRect.size()), true);

    b.Label("DescriptionLabel", QStringLiteral("Description:"), c.Description.Shown, 8, 33, 43);
    // Narrower than other fields (58 + 145 = 203) so the lock at 205 has room.
    b.Field("Description", c.Description.Text, c.Description.Shown, 33, 145);
    const QRect lockRect = u.Rect(205, 32, 11, 10);
    // The lock appears only next to a shown description of a locked file.
    b.Picture("Lock", lockRect, PaintFileInfoLock(lockRect.size()), c.Description.Shown && c.Locked);

    b.Label("LastChangedLabel", QStringLiteral("Last changed:"), c.LastChanged.Shown, 8, 44, 46);
    // Dates go through DateText, so an invalid one leaves the field empty.
    b.Text("LastChanged", DateText(c.LastChanged), c.LastChanged.Shown, u.Rect(58, 44, 158, 8));
    b.Label("ChangedByLabel", QStringLiteral("Changed by:"), c.ChangedBy.Shown, 8, 55, 43);
    b.Field("ChangedBy", c.ChangedBy.Text, c.ChangedBy.Shown, 55);
    // This label's text comes from the content, unlike the fixed labels.
    b.Label("CommentLabel", FromUtf8(c.CommentLabel.Text), c.CommentLabel.Shown, 8, 66, 34);
    b.Edit("Comment", c.Comment.Text, c.Comment.Shown, 66);

    b.Label("LogHeaderLabel", QStringLiteral("Log header:"), c.LogHeader.Shown, 8, 120, 43);
    b.Field("LogHeader", c.LogHeader.Text, c.LogHeader.Shown, 120);
    b.Label("StartTimeLabel", QStringLiteral("Start time:"), c.StartTime.Shown, 8, 131, 43);
    b.Text("StartTime", DateText(c.StartTime), c.StartTime.Shown, u.Rect(58, 131, 158, 8));
    b.Label("TotalTimeLabel", QStringLiteral("Total time:"), c.TotalTime.Shown, 8, 142, 43);
    b.Field("TotalTime", c.TotalTime.Text, c.TotalTime.Shown, 142);
    b.Label("LogCommentLabel", QStringLiteral("Log comment:"), c.LogComment.Shown, 8, 153, 48);
    b.Edit("LogComment", c.LogComment.Text, c.LogComment.Shown, 153);
}

} // namespace vexa
