#pragma once
// The Function notebook's page "MathFunc" of the math channels (MAC, MDC):
// the 16 step boxes of the chain, each beside its label "A =" to "P =", and
// the "=" that marks the last step as the channel's result. A step box is a
// static text that takes the focus (by Tab or a click) and says so, so that
// the page can be rebuilt with that box highlighted.

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>

class QGridLayout;

namespace vexa {

class TMathStaticText : public QLabel {
    Q_OBJECT

public:
    TMathStaticText(int tag, QWidget* parent);
    int Tag() const { return tag_; }
    // A live value box over the right quarter of the box, 1 pixel inside its
    // edges, in the box's font scaled to its height; it keeps its place when
    // the box changes size. The caller owns it (deleting it is enough).
    QLabel* AddValueBox();

signals:
    void FocusReceived();
    void DoubleClicked(int tag);
    void PopupRequested(const QPoint& globalPos);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceValueBox();

    int tag_;
    QPointer<QLabel> valueBox_;
};

class TMathFuncPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int StepCount = 16;

    explicit TMathFuncPage(QWidget* parent = nullptr);

    // Puts "=" beside the step box of that step.
    void PlaceResult(int step);

    QWidget* pnlMath = nullptr;
    std::array<QLabel*, StepCount> MathStepLabels{};
    std::array<TMathStaticText*, StepCount> MathStepBoxes{};
    QLabel* stResult = nullptr;

private:
    QGridLayout* grid_ = nullptr;
};

} // namespace vexa
