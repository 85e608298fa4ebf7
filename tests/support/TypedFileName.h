#pragma once
// A file chosen in a file dialog the way a user types it: the name typed in
// full into the dialog's name box, which for a file that exists opens the
// completion list, still open when Return (as the window system brings it, to
// the list's own window) takes the file. Where the name is not to be typed, it
// is put in and the dialog accepted. Call it while the dialog runs (see
// ModalDialogDriver.h).

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QWindow>
#include <QtTest>

namespace vexa::testing {

inline void ChooseFileInDialog(QFileDialog& dialog, const QString& path, bool typed)
{
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus(Qt::MouseFocusReason);
    if (!typed) {
        name->setText(path);
        static_cast<QDialog&>(dialog).accept();
        return;
    }
    name->clear();
    QTest::keyClicks(name, path);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Return);
}

} // namespace vexa::testing
