#pragma once
// A scroll area around a window's pages: where the screen has room the window
// shows a page whole (the area asks for the page's whole size), and where the
// screen is smaller than the window, the window can be made smaller and the
// page scrolls inside it, so the window's buttons stay on the screen.

#include <QScrollArea>

namespace vexa {

class TPageScrollArea : public QScrollArea {
public:
    // Takes the page; the page is as wide and high as the area, or larger.
    explicit TPageScrollArea(QWidget* page, QWidget* parent = nullptr);

    // The page's least size, whole.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scroll bars as the page needs them; none while it is hidden.
    void FollowPage();
};

} // namespace vexa
