#pragma once
// Helpers every form of the programs uses: placement inside the desktop and
// the message font at creation, the editable or read-only look of an edit,
// and focusing a control that may sit on a hidden tab page.

#include <QFont>
#include <QRect>

class QLineEdit;
class QWidget;

namespace vexa {

// The system's font for message texts, which every form takes.
QFont MessageFont();

// Where a form with this frame goes so that it lies inside the desktop: a form
// below or right of the desktop moves back in, then a negative top or left
// becomes the desktop's edge.
QPoint KeepInsideDesktop(const QRect& frame, const QRect& desktop);

// Called when a form is created: moves it inside the desktop and gives it the
// message font.
void SetupForm(QWidget* form);

// Editable: the text background, writable, reached by Tab. Read-only: the
// button colour, read-only, skipped by Tab.
void SetEditEditable(QLineEdit* edit, bool editable);

// Brings every tab page that holds the control to the front, focuses the
// control and selects the text of an edit or editable combo box.
void FocusControlOnPage(QWidget* control);

} // namespace vexa
