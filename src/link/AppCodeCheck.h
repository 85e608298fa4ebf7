#pragma once
// The judgement behind the code dialog: which transform the typed code must
// give, whether a check is made at all, and the growing wait after wrong codes.
// It lives as long as the dialog, so the wait keeps growing over cancelled
// dialogs and successive requests until a correct code is typed.

#include "model/AppCodeTable.h"
#include "model/CodeTransform.h"
#include "model/WrongCodeDelay.h"

#include <chrono>
#include <string>

namespace vexa {

class TAppCodeCheck {
public:
    enum class TVerdict {
        Accepted,  // the code is right (or nothing is checked)
        Wrong,     // the code is wrong: a wait has started
    };

    // makeTransform turns a typed code into its transform; delay times the waits.
    explicit TAppCodeCheck(TMakeCodeTransform makeTransform = MakeCodeTransform,
                           TWrongCodeDelay delay = TWrongCodeDelay());

    // The next entries must give the transform of code.
    void ExpectCode(const std::string& code);
    // The next entries must give transform.
    void ExpectTransform(const TAppCodeTransform& transform);
    // The next entry is taken as typed, without a check.
    void ExpectAnything();
    bool Checking() const { return checking_; }
    const TAppCodeTransform& Expected() const { return expected_; }

    // Judges a typed code. A right code is added to KnownAppCodes and entered
    // into AppCodeTable (which makes it the current code) and the wait starts
    // over at its shortest; a wrong one starts the next, longer wait.
    TVerdict Judge(const std::string& typed);
    // Time left of the wait after the last wrong code.
    std::chrono::milliseconds Remaining() const { return delay_.Remaining(); }
    // The wait that the next wrong code causes.
    std::chrono::milliseconds NextDelay() const { return delay_.CurrentDelay(); }

    TAppCodeTransform TransformOf(const std::string& code) const { return makeTransform_(code); }

private:
    TMakeCodeTransform makeTransform_;
    TWrongCodeDelay delay_;
    TAppCodeTransform expected_{};
    bool checking_ = true;
};

} // namespace vexa
