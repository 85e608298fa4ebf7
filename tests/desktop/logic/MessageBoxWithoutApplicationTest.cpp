#include "desktop/MessageDlg.h"
#include "desktop/QtUserInteraction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace vexa;

// A process without a widget application (a plug-in, a command-line run) gets
// the default answer instead of a crash.
TEST(MessageBoxWithoutApplication, DefaultButtonAnswers)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Save changes?"), mkConfirmation, mbYes | mbNo | mbCancel, 0, 1), mrNo);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Failed"), mkError, mbOK, 0, 7), mrOk);

    QtUserInteraction interaction;
    interaction.SetBusy(true);
    EXPECT_EQ(interaction.BusyDepth(), 0);
}
