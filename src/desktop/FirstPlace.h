#pragma once
// The place of a window that has none stored yet: on its first showing it
// goes where the finder its owner gave says (for the tool's satellite
// windows, beside or inside the main window), with the size the finder gives
// (smaller where the screen has no room for the whole window). A window with
// a stored place, or without a finder, stays where it is. Stored places are
// the frame's (desktop/FramePlacement).

#include <QRect>
#include <QSize>

#include <functional>
#include <utility>

class QSettings;
class QString;
class QWidget;

namespace vexa {

class TFirstPlace {
public:
    // The frame for a window of that frame size, which it can take down to
    // the least frame size.
    using TFinder = std::function<QRect(QSize frameSize, QSize leastFrameSize)>;

    void SetFinder(TFinder finder) { finder_ = std::move(finder); }
    // The least size of the window's client area, where it is another than
    // its minimum size (a window whose pages scroll only where the screen is
    // smaller than it).
    using TLeastSize = std::function<QSize(const QWidget& window)>;
    void SetLeastSize(TLeastSize least) { least_ = std::move(least); }
    // The window's place comes from the settings when its section holds one
    // (its "Left" or "Top"): the window's frame goes there.
    void ReadStored(const QSettings& settings, const QString& section, QWidget& window);
    // Writes the frame's corner as "Top" and "Left" of the section, when the
    // window has a place worth storing.
    void WriteStored(QSettings& settings, const QString& section, QWidget& window) const;
    bool Stored() const { return stored_; }
    // Whether the window has a place worth storing: a stored one, or it was
    // shown. One that was never shown keeps none, so its first showing at a
    // later start still finds its place.
    bool HasPlace() const { return stored_ || applied_; }
    // Called as the window is shown: the first time, without a stored place,
    // it is moved to the place found.
    void Apply(QWidget& window);

private:
    TFinder finder_;
    TLeastSize least_;
    bool stored_ = false;
    bool applied_ = false;
};

} // namespace vexa
