/*
 * Keeps forms inside the desktop, gives them the message font, switches a line edit between an
 * editable and a read-only look, and focuses a control by first bringing every stacked or tab page
 * that encloses it to the front.
 */
#include "desktop/FormHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

namespace vexa {

QFont MessageFont()
{
    // The platform theme registers its message-box font under this class name.
    return QApplication::font("QMessageBox");
}

QPoint KeepInsideDesktop(const QRect& frame, const QRect& desktop)
{
    int top = frame.top();
    int left = frame.left();
    // The far edges are checked first, so a frame larger than the desktop ends at its top or left
    // edge: with desktop top 0 and height 700, a frame at 600 of height 800 gets top -100, then 0.
    if (top + frame.height() > desktop.top() + desktop.height())
        top = desktop.top() + desktop.height() - frame.height();
    if (top < desktop.top())
        top = desktop.top();
    if (left + frame.width() > desktop.left() + desktop.width())
        left = desktop.left() + desktop.width() - frame.width();
    if (left < desktop.left())
        left = desktop.left();
    return {left, top};
}

void SetupForm(QWidget* form)
{
    if (!form)
        return;
    // The available virtual geometry spans every screen of the desktop the form's screen belongs
    // to.
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect frame = form->frameGeometry();
        const QPoint place = KeepInsideDesktop(frame, screen->availableVirtualGeometry());
        if (place != frame.topLeft())
            form->move(place);
    }
    form->setFont(MessageFont());
}

void SetEditEditable(QLineEdit* edit, bool editable)
{
    QPalette palette = edit->palette();
    const QPalette standard = QApplication::palette(edit);
    // Only the text background changes; the edit's other colours stay as they were.
    palette.setColor(QPalette::Base, standard.color(editable ? QPalette::Base : QPalette::Button));
    edit->setPalette(palette);
    edit->setReadOnly(!editable);
    edit->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

void FocusControlOnPage(QWidget* control)
{
    if (!control)
        return;
    // A page of a tab widget is a child of its stacked widget; bring each
    // enclosing page to the front, from the control outwards.
    for (QWidget* child = control; child && !child->isWindow(); child = child->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        // A page already in front is skipped, but the walk goes on, so enclosing pages further out
        // are still raised.
        if (!stack || stack->currentWidget() == child)
            continue;
        // Switching through the tab widget keeps its tab bar in step with the page shown.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

} // namespace vexa
