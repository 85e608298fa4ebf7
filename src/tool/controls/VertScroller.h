#pragma once
// The scroller of the vertical tab set: up and down arrows, side by side.

#include "tool/controls/TabScroller.h"

namespace vexa {

class TVertScroller : public TTabScroller {
    Q_OBJECT

public:
    explicit TVertScroller(QWidget* parent = nullptr);
};

} // namespace vexa
