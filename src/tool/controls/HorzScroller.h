#pragma once
// The scroller of the horizontal tab set: left and right arrows.

#include "tool/controls/TabScroller.h"

namespace vexa {

class THorzScroller : public TTabScroller {
    Q_OBJECT

public:
    explicit THorzScroller(QWidget* parent = nullptr);
};

} // namespace vexa
