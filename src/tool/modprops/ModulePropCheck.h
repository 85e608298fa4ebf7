#pragma once
// The checks of the module properties dialog's OK, without any widget: the
// fields are read in a fixed order into the scratch copy of the module; the
// first refused field ends the checks (the dialog stays open on it). The
// application is not touched here: storing is ModulePropStore's.

#include "model/Identities.h"
#include "tool/modprops/ModulePropInput.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexa {

class TModule;

inline constexpr const char* PinLengthText = "PIN code must contain 4 digits.";

// The fixed rests of the three J1939 identifier words under their priority bits 29-31.
inline constexpr uint32_t BamIdRest = 0x0767F800;
inline constexpr uint32_t DtmIdRest = 0x075FF800;
inline constexpr uint32_t Dm1IdRest = 0x07F65000;

struct TModulePropVerdict {
    bool accepted = false;
    // The refused field and why (an error box with this text).
    TModulePropField field = mpfNone;
    std::string message;
    // Something the dialog edits differs from the module, or a new address was chosen.
    bool changed = false;
    // The module id of the newly chosen CAN address.
    std::optional<TModuleId> newId;
    // The accepted numbers' own texts for their fields (007 -> 7).
    std::vector<std::pair<TModulePropField, std::string>> writeBack;
};

// A label's caption as a message names the field: without its accelerator "&".
std::string CaptionWithoutAccelerator(const std::string& caption);

// A PIN code's 4 characters as the module keeps them, and back (up to the first NUL).
std::array<char, 4> PinFromText(const std::string& text);
std::string PinText(const std::array<char, 4>& pin);

// Why the text is not a PIN code (empty when it is one): exactly 4 digits,
// kept as typed; a sign or a blank is no digit.
std::string CheckPinText(const std::string& text, const std::string& caption);

// Every field the dialog edits is equal in both modules (the id aside).
bool SameModuleProps(const TModule& a, const TModule& b);

// The fields as the dialog shows them for the module (the PIN codes as their
// check boxes show them when checked).
TModulePropInput ModulePropInputFor(const TModule& module);

// Reads the fields into copy in the order of the dialog's OK; module is the
// module being edited (compared, not changed).
TModulePropVerdict CollectModuleProps(const TModule& module, TModule& copy, const TModulePropInput& input);

} // namespace vexa
