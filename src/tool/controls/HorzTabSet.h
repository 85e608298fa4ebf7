#pragma once
// The horizontal tab set: tabs standing on a base line at the bottom
// (`tpTop`) or hanging from one at the top (`tpBottom`). `OnChanging` may
// refuse a change; `OnChange` tells that one happened.

#include "tool/controls/HVTabSet.h"

namespace vexa {

class THorzTabSet : public THVTabSet {
    Q_OBJECT

public:
    explicit THorzTabSet(QWidget* parent = nullptr);

    void KeepSelectedVisible() override;

    // Length of every tab across the strip in owner-draw style.
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int Value);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);

    void SetOnChanging(TTabChangingEvent Value) { FOnChanging = std::move(Value); }
    void SetOnChange(TTabChangeEvent Value) { FOnChange = std::move(Value); }

protected:
    TTabStripSide Side() const override;
    bool Look3D() const override { return FCtl3D; }
    int StandardDepth() const override;
    int OwnerDrawDepth() const override { return FTabHeight; }

private:
    int FTabHeight = 20;
    TTabPosition FTabPosition = tpTop;
    bool FCtl3D = true;
};

} // namespace vexa
