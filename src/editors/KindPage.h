#pragma once
// What the channel editor's pages of one kind share: the named controls they
// are built of (whose changes are announced, so the editor enables Apply), the
// two name edits with their collect rule, and the look of a channel picker
// that is locked (button face, nothing selected) or open (window colour).

#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vexa {

class TChannel;
class TChannelPicker;

class TKindPage : public QWidget {
    Q_OBJECT

public:
    QLineEdit* edName1 = nullptr;
    QLineEdit* edName2 = nullptr;

signals:
    // The user changed a control: the editor enables Apply (unless it is
    // setting the controls itself).
    void Changed();

protected:
    // withNames: the page begins with the two name edits.
    TKindPage(const char* pageName, const char* prefix, bool withNames, QWidget* parent);

    void LoadNames(const TChannel& buffer);
    // A new language-1 name goes to a language 2 that holds nothing of its own.
    void CollectNames(TChannel& buffer);

    // Named controls of this page; their changes are announced.
    QLineEdit* Edit(const QByteArray& name);
    QCheckBox* Check(const QByteArray& name, const QString& caption);
    QRadioButton* Radio(const QByteArray& name, const QString& caption, QWidget* parent);
    QLabel* Label(const QByteArray& name, const QString& caption, QWidget* buddy = nullptr);
    TChannelPicker* Picker(const QByteArray& name);

    // Below the names: the page's own fields.
    QGridLayout* grid_ = nullptr;
};

// An open picker has the window colour; a locked one the button face.
void SetPickerOpen(QComboBox* picker, bool open);

} // namespace vexa
