/*
 * Finds every text of an application that would reach the master altered: lacking characters in
 * the wire's code page, or too long for its slot. MasterTextChange judges a single text.
 * FindMasterTextChanges walks the application information, then each module, then each channel in
 * the order the send uses. For channels it runs the channel message layouts with a collector that
 * ignores every field except texts, so each text and its slot size come from the same layout the
 * send uses.
 */
#include "model/MasterTextChanges.h"

#include "model/ApplInfo.h"
#include "model/ApplInfoMsg.h"
#include "model/Channel.h"
#include "model/ChannelMsgLayouts.h"
#include "model/Codepage.h"
#include "model/Module.h"
#include "model/ModuleMsg.h"
#include "model/ModuleTypes.h"
#include "platform/protect/StartupKey.h"

#include <string>

namespace vexa {

namespace {

// Runs a channel's message layout and keeps the texts that arrive changed.
class TChangedTextCollector {
public:
    // Keeps references: the collector must not outlive the channel or the result vector.
    TChangedTextCollector(const TChannel& channel, std::vector<TMasterTextChange>& changes)
        : channel_(channel), changes_(changes)
    {
    }

    bool Below(uint16_t) const { return false; }
    bool Reading() const { return false; }

    // slot is the text's slot size in bytes; the field number is not used.
    void Text(uint16_t, uint16_t slot, const std::string& text)
    {
        if (std::optional<TMasterTextChange> change = MasterTextChange(text, slot)) {
            change->Channel = &channel_;
            changes_.push_back(std::move(*change));
        }
    }
    // Every non-text field the layout visits is ignored, so only texts are collected.
    template <class T> void U16(uint16_t, const T&) {}
    template <class T> void I16(uint16_t, const T&) {}
    template <class T> void I32(uint16_t, const T&) {}
    void Flag(uint16_t, bool) {}
    void Value(uint16_t, const TValueRec&, bool = false) {}
    void Channel(uint16_t, TChannelId) {}
    void J1939Pair(uint16_t, uint32_t, bool) {}
    void J1939OutputId(uint16_t, uint32_t) {}
    void Lists(uint16_t, std::initializer_list<uint8_t>) {}
    void RequireConstant(const TValueRec&, const char*) {}
    void Clear(const bool&) {}

private:
    const TChannel& channel_;
    std::vector<TMasterTextChange>& changes_;
};

} // namespace

std::optional<TMasterTextChange> MasterTextChange(std::string_view text, size_t slotBytes)
{
    TMasterTextChange change;
    change.Text = std::string(text);
    change.Received = OemSlotText(text, slotBytes);
    change.Lacking = CharactersOemLacks(text);
    // Measured up to the first NUL, after conversion, with one byte added for the NUL: 20
    // converted bytes in a 20-byte slot are too long, 19 fit.
    change.TooLong = Utf8ToOem(text.substr(0, text.find('\0'))).size() + 1 > slotBytes;
    // Received is not compared; a change is reported only for lacking characters or excess length.
    if (change.Lacking.empty() && !change.TooLong)
        return std::nullopt;
    return change;
}

namespace {

void AddApplText(std::vector<TMasterTextChange>& changes, const std::string& field, const std::string& text,
                 size_t slotBytes)
{
    if (std::optional<TMasterTextChange> change = MasterTextChange(text, slotBytes)) {
        change->Field = field;
        changes.push_back(std::move(*change));
    }
}

void AddModuleText(std::vector<TMasterTextChange>& changes, const TModule& module, const std::string& field,
                   const std::string& text, size_t slotBytes)
{
    if (std::optional<TMasterTextChange> change = MasterTextChange(text, slotBytes)) {
        change->Module = &module;
        change->Field = field;
        changes.push_back(std::move(*change));
    }
}

// Languages are numbered from 1 for the user: index 0 gives ", language 1".
std::string LanguageText(size_t language) { return ", language " + std::to_string(language + 1); }

} // namespace

std::vector<TMasterTextChange> FindMasterTextChanges(const TApplInfo& appl)
{
    std::vector<TMasterTextChange> changes;
    AddApplText(changes, "Description", appl.GetDescription(), ApplDescriptionSlot);
    // Only master types that keep a comment get it checked.
    if (ApplInfoCarriesComment(appl.GetMasterType()))
        AddApplText(changes, "Comment", appl.GetComment(), ApplCommentSlot);
    // The send writes the user who sends it into the application information.
    AddApplText(changes, "Changed by", StartupKeyId(), ApplKeyIdSlot);
    AddApplText(changes, "Changed by, name", StartupKeyLabel(), ApplKeyLabelSlot);
    for (const auto& module : appl.Modules()) {
        AddModuleText(changes, *module, "Name" + LanguageText(0), module->Name1, ModuleNameSlot);
        AddModuleText(changes, *module, "Name" + LanguageText(1), module->Name2, ModuleNameSlot);
        // Modules of other types get only their two names checked.
        if (!ModuleSendsFmiTexts(module->ModuleType))
            continue;
        // Each FMI in both languages, named like "FMI text 3, language 2".
        for (size_t fmi = 0; fmi < FmiCount; ++fmi)
            for (size_t language = 0; language < 2; ++language)
                AddModuleText(changes, *module, "FMI text " + std::to_string(fmi) + LanguageText(language),
                              module->FmiTexts[fmi][language], FmiTextSlot);
    }
    for (const auto& channel : appl.Channels()) {
        TChangedTextCollector collector(*channel, changes);
        // The header and then the kind's fields, the same layouts the channel's message is built
        // from.
        channel_layouts::Header(collector, *channel);
        channel_layouts::KindFields(collector, *channel);
    }
    return changes;
}

} // namespace vexa
