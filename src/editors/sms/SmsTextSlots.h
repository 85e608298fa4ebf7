#pragma once
// Where the SMS kinds keep their texts among a channel's text slots, and how
// long the texts may be (the slots' room less the terminating zero).

namespace vexa {

// SMSOUT: the message and the phone number it goes to.
inline constexpr int SmsOutMessageSlot = 0;
inline constexpr int SmsOutPhoneSlot = 1;
// SMSIN: the five allowed phone numbers, then the message.
inline constexpr int SmsInPhoneSlots = 5;
inline constexpr int SmsInMessageSlot = 5;

inline constexpr int SmsPhoneMaxLength = 31;
// Every line break of the SMS output's message is kept as two characters.
inline constexpr int SmsOutMessageMaxLength = 79;
inline constexpr int SmsInMessageMaxLength = 49;

} // namespace vexa
