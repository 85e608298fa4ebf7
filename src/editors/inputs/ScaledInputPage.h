#pragma once
// What the Properties pages of the scaled analog kinds (voltage input,
// frequency input, function parameter) share: the name and unit edits of both
// languages with their collect rule, the change signal, the optional values
// that a check box switches on, and the construction of named controls.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TChannel;

// The captions' prefixes of the factory-default and adjustable ranges.
inline const QString FactoryDefaultPrefix = QStringLiteral("Factory default, ");
inline const QString AdjustablePrefix = QStringLiteral("Adjustable, ");

class TScaledInputPage : public QWidget {
    Q_OBJECT

public:
    QLineEdit* edName1 = nullptr;
    QLineEdit* edUnit1 = nullptr;
    QLineEdit* edName2 = nullptr;
    QLineEdit* edUnit2 = nullptr;

signals:
    // The user changed a control: the editor enables Apply (unless it is
    // setting the controls itself).
    void Changed();

protected:
    // prefix: the kind's abbreviation that the controls' names begin with.
    TScaledInputPage(const char* pageName, const char* prefix, QWidget* parent);

    // For a kind without units: the unit edits and their labels are hidden
    // (they keep the buffer's units, so collecting leaves them as they are).
    void HideUnits();
    // The names and units of the buffer into their edits.
    void LoadNames(const TChannel& buffer);
    // The names and units into the buffer: a new language-1 name or unit goes
    // to a language 2 that holds nothing of its own.
    void CollectNames(TChannel& buffer);

    // A named control of this page; its changes are announced.
    QLineEdit* Edit(const QByteArray& name);
    QCheckBox* Check(const QByteArray& name, const QString& caption);
    QLabel* Label(const QByteArray& name, const QString& caption, QWidget* buddy = nullptr);
    QPushButton* Button(const QByteArray& name, const QString& caption);

    // An optional value's edits, editable and showing these texts when on,
    // read-only and empty when off; their labels are enabled with them.
    static void ShowOptional(bool on, std::initializer_list<std::pair<QLineEdit*, QString>> edits,
                             std::initializer_list<QLabel*> labels = {});
    // Announces the edit's changes only while it is editable.
    void AnnounceWhileEditable(QLineEdit* edit);

    QGridLayout* grid_ = nullptr;
    // The edit buffer the page was loaded from; the check boxes show its values.
    TChannel* buffer_ = nullptr;

private:
    QLabel* unitLabels_[2] = {};
};

// Value is 24.8 fixed point: two decimals, or the whole number (toward zero).
QString FixedText(int32_t value, bool decimals = true);

} // namespace vexa
