#pragma once
// The application codes during one sync: the codes the development tool keeps
// ("AppCodes.ini" beside its settings, read by the tool's own reader with the
// tool's pass text) and its key for the codes of old files, so the sync opens
// every protected application the user's tool opens. When the sync can show
// windows, a file whose code is not among them is asked for in the tool's code
// dialog; otherwise nobody is asked and the file fails with its wrong-code
// text. Everything is put back when the sync ends.

#include "model/Descrambler.h"

#include <memory>

class QSettings;

namespace vexa {

class TEnterAppCodeDlg;

class TSyncAppCodes {
public:
    // toolSettings: the tool's settings store. A damaged "AppCodes.ini" is
    // logged; an entry that cannot be deciphered costs only its own code, a
    // file that cannot be read its codes, never the sync.
    explicit TSyncAppCodes(QSettings& toolSettings);
    ~TSyncAppCodes();
    TSyncAppCodes(const TSyncAppCodes&) = delete;
    TSyncAppCodes& operator=(const TSyncAppCodes&) = delete;

    // Whether a code that is not stored is asked for.
    bool AsksForCodes() const { return dialog_ != nullptr; }

private:
    TScrambleKey previousScrambleKey_;
    std::unique_ptr<TEnterAppCodeDlg> dialog_;
};

} // namespace vexa
