#pragma once
// What the fields of the module properties dialog hold when OK is pressed,
// as the user left them (texts as typed).

#include <string>

namespace vexa {

// The dialog's fields that a check can refuse and focus.
enum TModulePropField : int {
    mpfNone,
    mpfName1,
    mpfName2,
    mpfDitherFreq,
    mpfDitherFreqB,
    mpfPwmFreq,
    mpfCycleTime,
    mpfPin,
    mpfGsm,
    mpfSenderAddress,
    mpfBam,
    mpfDtm,
    mpfDm1,
};

struct TModulePropInput {
    std::string name1;
    std::string name2;
    // The selected CAN address item (-1 for none) on the bus of busIndex.
    int addressIndex = -1;
    int busIndex = 0;
    std::string ditherFreq;
    std::string ditherFreqB;
    std::string pwmFreq;
    std::string cycleTime;
    bool errorLogStop = false;
    bool eventLogStop = false;
    bool smsEnabled = false;
    bool allowAnswer = false;
    bool pinUsed = false;
    std::string pin;
    bool gsmUsed = false;
    std::string gsm;
    std::string senderAddress;
    // The SPN conversion method item: method - 1.
    int convMethodIndex = 0;
    std::string bam;
    std::string dtm;
    std::string dm1;
};

} // namespace vexa
