#pragma once
// What the object editors share: made once with the channel editor as owner,
// placed over it at every show; the face with its hint; Delete, which takes
// the edited object out of its list and keeps it alive until the caller takes
// it (or the next edit or the editor's end frees it).

#include "model/Identities.h"
#include "model/MessageBoxTypes.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TApplInfo;
class TBaseObject;
class TChannel;
class TChannelPicker;
class TVX;

class TObjectDlgBase : public QDialog {
    Q_OBJECT

public:
    explicit TObjectDlgBase(QWidget* owner);
    ~TObjectDlgBase() override;

    // Whether the face shows its hint (the "VXHints" setting), asked at every show.
    void SetHintsSource(std::function<bool()> source) { hintsSource_ = std::move(source); }
    // The object that Delete took out of its list in the last edit, or null;
    // the caller takes it over and frees it.
    std::unique_ptr<TBaseObject> TakeRemovedObject() { return std::move(removed_); }

    TVX* VX1() const { return vx1_; }
    QPushButton* btnOk() const { return btnOk_; }
    QPushButton* btnDelete() const { return btnDelete_; }
    QPushButton* btnCancel() const { return btnCancel_; }
    // The face hint as it stands.
    QString FaceHint() const { return faceHint_; }

signals:
    // The application was changed (the owner enables the Save button).
    void ApplicationChanged();

protected:
    // A value that is a constant or a channel: a label, a "Channel" check box
    // (caption on the left), and an edit lying over a channel picker.
    struct TValueRow {
        QLabel* label = nullptr;
        QCheckBox* check = nullptr;
        QLineEdit* edit = nullptr;
        TChannelPicker* picker = nullptr;
    };
    TValueRow MakeValueRow(const QString& caption, QGridLayout* grid, int row);
    // Checked shows the picker (with the tab stop), unchecked the edit.
    static void ShowRowChannel(const TValueRow& row, bool checked);
    // The check box's click: checked selects the first channel when nothing
    // (or entry 0) is selected and focuses the picker; unchecked focuses the
    // edit with its text selected.
    static void SwitchRow(const TValueRow& row, bool checked);

    // Places the form over its owner, inside the desktop, and shows the face's hint or not.
    void PlaceOverOwner();
    void SetFaceHint(const QString& hint);
    // Remembers what EditObject was given; frees an object removed earlier.
    void BeginEdit(TBaseObject& object, uint8_t listType, TChannel& channel, int state);
    // The application is marked changed and the owner told.
    void MarkApplicationChanged();
    TApplInfo* Application() const;
    // A message box with OK; the control (if any) is focused first.
    void ShowBox(const std::string& text, TMsgKind kind, QWidget* focus = nullptr);
    // A constant of 24.8 fixed point within min..max read from its edit (the
    // number rules of the validated edits, in the user's locale): changed is
    // set when it differs from value, and a text still showing value keeps it
    // exactly; a refused text is reported, its edit focused, and false.
    bool ReadFixedEdit(QLineEdit* edit, int32_t& value, bool& changed, int32_t min, int32_t max,
                       const std::string& caption);
    // Takes the edited object out of its list (the math editors renumber their chain).
    virtual void btnDeleteClick();
    // The object Delete took out, kept until the caller takes it.
    void KeepRemovedObject(std::unique_ptr<TBaseObject> object) { removed_ = std::move(object); }

    TBaseObject* editedObject_ = nullptr;
    uint8_t listType_ = 0;
    int state_ = 0;
    TChannel* channel_ = nullptr;
    bool changed_ = false;

    TVX* vx1_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnCancel_ = nullptr;

private:
    std::function<bool()> hintsSource_;
    std::unique_ptr<TBaseObject> removed_;
    QString faceHint_;
};

} // namespace vexa
