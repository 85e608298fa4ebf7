/*
 * Makes a masked code edit limited to MaxAppCodeLength characters. A help context of 0 leaves the
 * edit without the HelpContext property.
 */
#include "linkui/CodeEdit.h"

#include "model/AppCodeList.h"

#include <QLineEdit>

namespace vexa {

QLineEdit* MakeCodeEdit(QWidget* parent, int helpContext)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(int(MaxAppCodeLength));
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet("lineedit-password-character: 42");
    if (helpContext != 0)
        edit->setProperty("HelpContext", helpContext);
    return edit;
}

} // namespace vexa
