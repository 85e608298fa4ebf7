/*
 * Checks that QtNameFilters splits the dialog filter strings into Qt name filters, in their order,
 * each one a description followed by its patterns in parentheses.
 */
#include "tool/documents/DocumentDialogs.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(DocumentDialogs, FiltersInQtForm)
{
    const QStringList open = QtNameFilters(QString::fromLatin1(OpenDialogFilter));
    ASSERT_EQ(open.size(), 7);
    EXPECT_EQ(open[0].toStdString(), "VEXAdevelop files (*.idt *.idl *.ide *.ido)");
    EXPECT_EQ(open[5].toStdString(), "Backup files (*.id%)");
    EXPECT_EQ(open[6].toStdString(), "All files (*.*)");

    // The second argument caps the count, so two of the three save filters are kept.
    const QStringList save = QtNameFilters(QString::fromLatin1(SaveDialogFilter), 2);
    EXPECT_EQ(save, (QStringList{"Application file (*.idt)", "Graph file (*.idl)"}));
    EXPECT_EQ(QtNameFilters(QString::fromLatin1(SaveDialogFilter)).size(), 3);
}
