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

// The bytes of the phone numbers' and the SMS input message's slots in the
// channel message, the terminating zero included: 31 and 49 characters.
inline constexpr int SmsPhoneSlotBytes = 32;
inline constexpr int SmsInMessageSlotBytes = 50;
// Every line break of the SMS output's message is kept as two characters.
inline constexpr int SmsOutMessageMaxLength = 79;

} // namespace vexa
