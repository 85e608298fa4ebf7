#pragma once
// Plays a user who types and pastes into a text edit characters that an
// application file cannot hold (the Polish "Ł" and "ź"), and tells what the
// edit did wrong: a typed one must be refused, a paste must keep the rest,
// and a hint at the edit must name what was left out.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QtTest>

namespace vexa::testing {

// Types text into widget key by key, each key carrying its character, as a
// keyboard layout that has them does (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const uint character : text.toUcs4()) {
        const QString key = QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, key, Qt::NoModifier);
    }
}

// Empty when the edit (a QLineEdit or a QPlainTextEdit) behaves; else what went wrong.
inline QString FileTextRefusalFault(QWidget* edit)
{
    auto* line = qobject_cast<QLineEdit*>(edit);
    auto* plain = qobject_cast<QPlainTextEdit*>(edit);
    if (!line && !plain)
        return QStringLiteral("not a text edit");
    const auto text = [&] { return line ? line->text() : plain->toPlainText(); };
    // A plain-text edit filters once the change is done.
    const auto settle = [plain] {
        if (plain)
            QCoreApplication::sendPostedEvents();
    };
    if (line)
        line->clear();
    else
        plain->clear();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Ab"));
    QToolTip::hideText();
    TypeText(edit, QStringLiteral("Ł"));
    settle();
    if (text() != QStringLiteral("Ab"))
        return QStringLiteral("typed \"Ł\" gave \"%1\"").arg(text());
    if (!QToolTip::text().contains(QStringLiteral("\"Ł\"")))
        return QStringLiteral("no hint naming \"Ł\" after typing it: \"%1\"").arg(QToolTip::text());
    QToolTip::hideText();
    QApplication::clipboard()->setText(QStringLiteral("Łódź €"));
    if (line)
        line->paste();
    else
        plain->paste();
    settle();
    if (text() != QStringLiteral("Abód €"))
        return QStringLiteral("pasting \"Łódź €\" gave \"%1\"").arg(text());
    if (!QToolTip::text().contains(QStringLiteral("\"Ł\", \"ź\"")))
        return QStringLiteral("no hint naming \"Ł\" and \"ź\" after the paste: \"%1\"").arg(QToolTip::text());
    QToolTip::hideText();
    return {};
}

} // namespace vexa::testing
