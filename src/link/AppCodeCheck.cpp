/*
 * Judges typed application codes by comparing their transforms, not their texts, so any code
 * giving the expected transform passes. ExpectCode, ExpectTransform or ExpectAnything decide what
 * the following Judge calls check.
 */
#include "link/AppCodeCheck.h"

#include "model/AppCodeList.h"

#include <utility>

namespace vexa {

TAppCodeCheck::TAppCodeCheck(TMakeCodeTransform makeTransform, TWrongCodeDelay delay)
    : makeTransform_(std::move(makeTransform)), delay_(std::move(delay))
{
}

void TAppCodeCheck::ExpectCode(const std::string& code)
{
    ExpectTransform(makeTransform_(code));
}

void TAppCodeCheck::ExpectTransform(const TAppCodeTransform& transform)
{
    expected_ = transform;
    checking_ = true;
}

void TAppCodeCheck::ExpectAnything()
{
    checking_ = false;
}

TAppCodeCheck::TVerdict TAppCodeCheck::Judge(const std::string& typed)
{
    if (!checking_)
        return TVerdict::Accepted;
    const TAppCodeTransform transform = makeTransform_(typed);
    // A wrong code only lengthens the wait; nothing is recorded.
    if (transform != expected_) {
        delay_.RegisterWrongCode();
        return TVerdict::Wrong;
    }
    // Only a matching code is recorded, and only then does the wait reset.
    KnownAppCodes.Add(typed);
    AppCodeTable.AddCodeToTable(transform);
    delay_.RegisterCorrectCode();
    return TVerdict::Accepted;
}

} // namespace vexa
