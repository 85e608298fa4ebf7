#pragma once
// What the channel editor's pages of one kind share: the named controls they
// are built of (whose changes are announced, so the editor enables Apply,
// unless the page is showing values itself), the two name edits with their
// collect rule, and the look of a channel picker that is locked (button face,
// nothing selected) or open (window colour).

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vexa {

class TChannel;
class TChannelPicker;
class TValueOrChannelSwitch;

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
    // prefix: the kind's abbreviation that the controls' names begin with;
    // withNames: the page begins with the two name edits.
    TKindPage(const char* pageName, const char* prefix, bool withNames, QWidget* parent);

    virtual void LoadNames(const TChannel& buffer);
    // A new language-1 name goes to a language 2 that holds nothing of its own.
    virtual void CollectNames(TChannel& buffer);

    // The name of one of the kind's controls: kind, prefix, name ("edVINName1").
    QByteArray Named(const char* kind, const char* name) const;

    // Named controls of this page; edits, radio buttons, pickers and switches
    // announce their changes.
    QLineEdit* Edit(const QByteArray& name);
    QCheckBox* Check(const QByteArray& name, const QString& caption);
    QRadioButton* Radio(const QByteArray& name, const QString& caption, QWidget* parent);
    QLabel* Label(const QByteArray& name, const QString& caption, QWidget* buddy = nullptr);
    QPushButton* Button(const QByteArray& name, const QString& caption);
    TChannelPicker* Picker(const QByteArray& name);
    // A value-or-channel switch whose edit, box and picker carry the names
    // ed<name>, chb<name> and cb<name>.
    TValueOrChannelSwitch* Switch(const QString& name);

    // Announces a change unless the page is quiet.
    void Announce();
    // Announces the edit's changes only while it is editable.
    void AnnounceWhileEditable(QLineEdit* edit);

    // An optional value's edits, editable and showing these texts when on,
    // read-only and empty when off; their labels are enabled with them.
    static void ShowOptional(bool on, std::initializer_list<std::pair<QLineEdit*, QString>> edits,
                             std::initializer_list<QLabel*> labels = {});

    // The name edits with their labels (label, edit in each row).
    QGridLayout* names_ = nullptr;
    // Below the names: the page's own fields.
    QGridLayout* grid_ = nullptr;
    // While set, what the page shows is not a change of the user's.
    bool quiet_ = false;

private:
    QString prefix_;
};

// Sets a flag for the lifetime of the scope and restores it afterwards.
struct TQuietScope {
    bool& flag;
    bool saved;
    explicit TQuietScope(bool& f) : flag(f), saved(f) { flag = true; }
    ~TQuietScope() { flag = saved; }
    TQuietScope(const TQuietScope&) = delete;
    TQuietScope& operator=(const TQuietScope&) = delete;
};

// An open picker has the window colour; a locked one the button face.
void SetPickerOpen(QComboBox* picker, bool open);

} // namespace vexa
