#pragma once
// The SMS input's Properties page "SMSINProp": names and units, the phone
// numbers an incoming message is taken from ("*" allowed at the end) when
// "Only allow incoming SMS from specified phone numbers" is ticked, the
// message with the complete syntax it makes, the range and the adjustable and
// factory default values.

#include "editors/inputs/ScaledInputPage.h"

#include <array>

namespace vexa {

class TSMSINPropPage : public TScaledInputPage {
    Q_OBJECT

public:
    explicit TSMSINPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer);
    bool Collect(TChannel& buffer, bool& pending);

    void cbSMSINAllowNumbersClick();
    void edSMSINMsgChange();

    QCheckBox* cbSMSINAllowNumbers = nullptr;
    QLabel* lblSMSINPhones = nullptr;
    std::array<QLineEdit*, 5> edSMSINPhone{};
    QLabel* lblSMSINMsg = nullptr;
    QLineEdit* edSMSINMsg = nullptr;
    QLabel* lblSMSINSyntax = nullptr;
    QLineEdit* edSMSINSyntax = nullptr;
    QLabel* lblSMSINMin = nullptr;
    QLineEdit* edSMSINMin = nullptr;
    QLabel* lblSMSINMax = nullptr;
    QLineEdit* edSMSINMax = nullptr;
    QLabel* lblSMSINAdjValue = nullptr;
    QLineEdit* edSMSINAdjValue = nullptr;
    QLabel* lblSMSINValue = nullptr;
    QLineEdit* edSMSINValue = nullptr;
};

// The complete incoming message for a message text: "#SV#" + text + "=<Value>".
QString SmsInSyntax(const QString& message);

} // namespace vexa
