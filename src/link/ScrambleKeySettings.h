#pragma once
// The three constants that unscramble the plain codes of application files
// older than format 2.07: section "AppCodes", values "ScrambleStartKey",
// "ScrambleMultiplier" and "ScrambleAddend" (16-bit numbers). A missing value,
// or one that is not a 16-bit number, keeps the built-in constant.

class QSettings;

namespace vexa {

void ApplyScrambleKeySettings(QSettings& settings);

} // namespace vexa
