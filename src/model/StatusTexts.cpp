/*
 * Builds at compile time a table of 256 texts, one for each status byte, and looks codes up in it.
 * Codes without a text hold an empty string rather than a null pointer. StatusCodeText returns the
 * table text when there is one, and otherwise falls back to the number.
 */
#include "model/StatusTexts.h"

namespace vexa {

namespace {

// The table is built in a constexpr function so that the whole array is a constant expression,
// which the constinit definition further down requires.
constexpr std::array<const char*, 256> MakeStatusTexts()
{
    std::array<const char*, 256> texts{};
    // Each slot starts as "" instead of nullptr, so StatusCodeText can read the first character of
    // any entry; an empty text means the code has no text of its own.
    for (const char*& text : texts)
        text = "";
    // General.
    texts[0] = "Not evaluated";
    texts[1] = "Status unknown";
    texts[2] = "Not supported";

    // Log.
    texts[16] = "Log cleared";

    // J1939 failure mode identifiers, FMI 0-31 (a module's own FMI texts start as these).
    texts[32] = "Above normal, most severe";
    // Code 32 + FMI holds the text of that failure mode, so FMI 0 is code 32, FMI 3 is code 35
    // ("Voltage above normal") and FMI 31 is code 63.
    texts[33] = "Below normal, most severe";
    texts[34] = "Erratic or intermittent";
    texts[35] = "Voltage above normal";
    texts[36] = "Voltage below normal";
    texts[37] = "Current below normal";
    texts[38] = "Current above normal";
    texts[39] = "Out of adjustment";
    texts[40] = "Abnormal frequency";
    texts[41] = "Abnormal update rate";
    texts[42] = "Abnormal rate of change";
    texts[43] = "Root cause not known";
    texts[44] = "Bad component";
    texts[45] = "Out of calibration";
    texts[46] = "Special instructions";
    texts[47] = "Above normal";
    texts[48] = "Above normal, severe";
    texts[49] = "Below normal";
    texts[50] = "Below normal, severe";
    texts[51] = "Received data in error";
    // Codes 52 to 62, which are FMI 20 to 30, share one text.
    for (size_t status = 52; status <= 62; ++status)
        texts[status] = "Reserved";
    texts[63] = "Not available";
    // Codes 65 to 127 stay empty and so come out as "Status: <n>", although StatusColorOf still
    // shows them white.
    texts[64] = "OK";

    // States.
    texts[128] = "Simulated";
    texts[129] = "Locked";
    texts[130] = "Limiting";
    texts[131] = "Halted";

    // Module conditions.
    texts[162] = "Low temperature";
    texts[163] = "High temperature";
    texts[164] = "Low supply voltage";
    texts[165] = "High supply voltage";
    texts[166] = "Critical supply";
    texts[167] = "Critical temperature";
    texts[168] = "RTC not connected";
    texts[169] = "Contrast malfunction";
    texts[170] = "Backlight malfunction";
    texts[171] = "Radio battery low";
    texts[172] = "X-axis error";
    texts[173] = "Y-axis error";
    texts[174] = "Z-axis error";
    texts[175] = "Zeropoint inner error";
    texts[176] = "Zeropoint outer error";
    texts[177] = "Start block";
    texts[178] = "Utilization high";

    // Channel errors.
    texts[192] = "Input low alarm";
    texts[193] = "Input high alarm";
    texts[194] = "Input low error";
    texts[195] = "Input high error";
    texts[196] = "Output high";
    texts[197] = "Output low";
    texts[198] = "Dual direction";
    texts[199] = "Dual function";
    texts[200] = "Undefined channel";
    texts[201] = "Lost contact";
    texts[202] = "Division by zero";
    texts[203] = "Calculation overflow";
    texts[204] = "Multiple modules with same address";
    texts[205] = "High frequency error";
    texts[206] = "Negative square root";
    texts[207] = "Channel specific error";
    // Codes 208 and 209 share one text, as codes 233 and 234 do further down.
    for (size_t status = 208; status <= 209; ++status)
        texts[status] = "Reserved";
    texts[210] = "Channel error";
    texts[211] = "Channel not available";
    texts[212] = "Channel timeout";
    texts[213] = "Active";

    // Module errors.
    texts[224] = "No contact";
    texts[225] = "Disabled";
    texts[226] = "Internal checksum error (Flash)";
    texts[227] = "CAN bus polarity error";
    texts[228] = "CAN high, short curcuit to GND";
    texts[229] = "CAN high, short curcuit to VBAT";
    texts[230] = "CAN low, short curcuit to GND";
    texts[231] = "CAN low, short curcuit to VBAT";
    texts[232] = "Multiple modules with same address";
    for (size_t status = 233; status <= 234; ++status)
        texts[status] = "VREF error";
    texts[235] = "Sender/Receiver address error";
    texts[236] = "General radio failure";
    texts[237] = "Radio emergency stop";
    texts[238] = "Module undefined";
    texts[239] = "VREF E-Gas error";
    texts[240] = "E-Gas error";
    texts[241] = "Utilization critical";
    texts[242] = "Internal checksum error (E2)";
    return texts;
}

} // namespace

// constinit makes the compiler do the initialisation, so code that runs during the static
// initialisation of other files already finds the table filled.
constinit const std::array<const char*, 256> StatusTexts = MakeStatusTexts();

std::string StatusCodeText(int status)
{
    // The range test comes before the lookup, so a negative code or one of 256 and up never
    // indexes the table. For example, 16 gives "Log cleared", while 100, -1 and 300 give "Status:
    // 100", "Status: -1" and "Status: 300".
    if (status >= 0 && status < static_cast<int>(StatusTexts.size()) && *StatusTexts[static_cast<size_t>(status)] != '\0')
        return StatusTexts[static_cast<size_t>(status)];
    return "Status: " + std::to_string(status);
}

} // namespace vexa
