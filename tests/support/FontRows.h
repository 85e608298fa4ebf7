#pragma once
// Checks that a text fits, run under more than one font: the application's
// font as the test program starts, Liberation Mono (what "sans-serif" comes to
// on a bare Debian, where only the Liberation fonts are installed) and the
// same at 12 points. A fit that holds for one font only fails here.
//
// What depends on the size of whole windows (their first places) runs under
// the sans-serif fonts a desktop's default font may be instead:
// AddDefaultFontRows.
//
//     void someTextShowsWhole_data() { test::AddFontRows(); }
//     void someTextShowsWhole()
//     {
//         const test::RowFont font; // the row's font, until the test ends
//         ... widgets made now take it ...
//     }

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QtTest>

#include <vector>

namespace vexa::test {

// A font of the rows: a family ("" keeps the starting family) and a point
// size (0 keeps the starting size).
struct FontRowData {
    const char* Name;
    QString Family;
    int Points;
};

inline std::vector<FontRowData> FontRowList()
{
    return {{"program font", QString(), 0},
            {"Liberation Mono", QStringLiteral("Liberation Mono"), 0},
            {"Liberation Mono 12 pt", QStringLiteral("Liberation Mono"), 12}};
}

// The default sans-serif fonts: DejaVu Sans on most desktops; on a bare
// Debian, which has no DejaVu, Liberation Sans or Nimbus Sans (fonts-urw-base35).
inline std::vector<FontRowData> DefaultFontRowList()
{
    return {{"DejaVu Sans", QStringLiteral("DejaVu Sans"), 0},
            {"Liberation Sans", QStringLiteral("Liberation Sans"), 0},
            {"Nimbus Sans", QStringLiteral("Nimbus Sans"), 0}};
}

// The columns RowFont reads, for a test that crosses the fonts with rows of
// its own.
inline void AddFontColumns()
{
    QVERIFY2(QFontDatabase::families().contains(QStringLiteral("Liberation Mono")),
             "Liberation Mono is not installed (fonts-liberation)");
    QTest::addColumn<QString>("fontFamily");
    QTest::addColumn<int>("fontPoints");
}

// One row per font.
inline void AddFontRows()
{
    AddFontColumns();
    for (const FontRowData& row : FontRowList())
        QTest::newRow(row.Name) << row.Family << row.Points;
}

// One row per default font installed; Liberation Sans at least.
inline void AddDefaultFontRows()
{
    QTest::addColumn<QString>("fontFamily");
    QTest::addColumn<int>("fontPoints");
    QVERIFY2(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")),
             "Liberation Sans is not installed (fonts-liberation)");
    for (const FontRowData& row : DefaultFontRowList())
        if (QFontDatabase::hasFamily(row.Family))
            QTest::newRow(row.Name) << row.Family << row.Points;
}

// Sets the current row's font as the application's font and puts the one
// before it back at the end of the scope.
class RowFont {
public:
    RowFont() : before_(QApplication::font())
    {
        QFETCH(QString, fontFamily);
        QFETCH(int, fontPoints);
        QFont font = before_;
        if (!fontFamily.isEmpty()) {
            font.setFamily(fontFamily);
            font.setStyleHint(QFontDatabase::isFixedPitch(fontFamily) ? QFont::TypeWriter : QFont::SansSerif);
        }
        if (fontPoints > 0)
            font.setPointSize(fontPoints);
        QApplication::setFont(font);
    }
    ~RowFont() { QApplication::setFont(before_); }
    RowFont(const RowFont&) = delete;
    RowFont& operator=(const RowFont&) = delete;

private:
    QFont before_;
};

} // namespace vexa::test
