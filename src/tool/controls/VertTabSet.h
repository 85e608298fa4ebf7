#pragma once
// The vertical tab set: the base line runs down the left edge and the tabs
// point to the right. Its `OnChange` is asked before a change and may refuse
// it; nothing is told afterwards. Always drawn with the 3-D look.

#include "tool/controls/HVTabSet.h"

namespace vexa {

class TVertTabSet : public THVTabSet {
    Q_OBJECT

public:
    explicit TVertTabSet(QWidget* parent = nullptr);

    void KeepSelectedVisible() override;

    // Length of every tab across the strip in owner-draw style.
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);

    void SetOnChange(TTabChangingEvent Value) { FOnChanging = std::move(Value); }

protected:
    TTabStripSide Side() const override { return TTabStripSide::BaseLeft; }
    bool Look3D() const override { return true; }
    int StandardDepth() const override;
    int OwnerDrawDepth() const override { return FTabWidth; }

private:
    int FTabWidth = 20;
};

} // namespace vexa
