#pragma once
// What the Properties pages of the proportional outputs (current and PWM
// output, internal analog channel) share: the two name edits with their
// collect rule, the change signal, and the construction of named controls.

#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TChannel;
class TValueOrChannelSwitch;

class TOutputPropPage : public QWidget {
    Q_OBJECT

public:
    QLineEdit* edName1 = nullptr;
    QLineEdit* edName2 = nullptr;

signals:
    // The user changed a control: the editor enables Apply (unless it is
    // setting the controls itself).
    void Changed();

protected:
    // prefix: the kind's abbreviation that the controls' names begin with.
    TOutputPropPage(const char* pageName, const char* prefix, QWidget* parent);

    void LoadNames(const TChannel& buffer);
    // A new language-1 name goes to a language 2 that holds nothing of its own.
    void CollectNames(TChannel& buffer);

    // Named controls of this page; edits and switches announce their changes
    // unless the page is showing values itself.
    QLineEdit* Edit(const QByteArray& name);
    QLabel* Label(const QByteArray& name, const QString& caption, QWidget* buddy = nullptr);
    QCheckBox* Check(const QByteArray& name, const QString& caption);
    QPushButton* Button(const QByteArray& name, const QString& caption);
    // A value-or-channel switch whose edit, box and picker carry the names
    // ed<name>, chb<name> and cb<name>.
    TValueOrChannelSwitch* Switch(const QString& name);

    // Announces a change unless the page is quiet.
    void Announce();

    QGridLayout* grid_ = nullptr;
    // While set, what the page shows is not a change of the user's.
    bool quiet_ = false;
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

} // namespace vexa
