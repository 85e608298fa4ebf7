#pragma once
// What the Properties pages of the scaled analog kinds (voltage input,
// frequency input, function parameter) add to a kind's page: the unit edits of
// both languages beside the names, with their collect rule, and the edit
// buffer whose values the optional fields show when switched on.

#include "editors/KindPage.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace vexa {

// The captions' prefixes of the factory-default and adjustable ranges.
inline const QString FactoryDefaultPrefix = QStringLiteral("Factory default, ");
inline const QString AdjustablePrefix = QStringLiteral("Adjustable, ");

class TScaledInputPage : public TKindPage {
    Q_OBJECT

public:
    QLineEdit* edUnit1 = nullptr;
    QLineEdit* edUnit2 = nullptr;

protected:
    // prefix: the kind's abbreviation that the controls' names begin with.
    TScaledInputPage(const char* pageName, const char* prefix, QWidget* parent);

    // For a kind without units: the unit edits and their labels are hidden
    // (they keep the buffer's units, so collecting leaves them as they are).
    void HideUnits();
    // The names and units of the buffer into their edits.
    void LoadNames(const TChannel& buffer) override;
    // The names and units into the buffer: a new language-1 name or unit goes
    // to a language 2 that holds nothing of its own.
    void CollectNames(TChannel& buffer) override;

    // The edit buffer the page was loaded from; the check boxes show its values.
    TChannel* buffer_ = nullptr;

private:
    QLabel* unitLabels_[2] = {};
};

// Value is 24.8 fixed point: two decimals with the locale's decimal separator,
// or the whole number (toward zero).
QString FixedText(int32_t value, bool decimals = true);

} // namespace vexa
