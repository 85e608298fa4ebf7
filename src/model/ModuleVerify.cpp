// Whether a module read back from the master is the one that was sent: the
// fields the master keeps for the module's type, in a fixed order, the first
// difference named. Serial number and versions are the module's own and are
// never compared.

#include "model/Module.h"

#include "model/ApplInfo.h"
#include "model/ChannelKinds.h"
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/ModuleMsg.h"

#include <string>

namespace vexa {

namespace {

class TModuleComparison {
public:
    explicit TModuleComparison(const TModule& sent) : sent_(sent) {}

    template <typename T>
    void Check(const T& sentValue, const T& readValue, const char* field) const
    {
        if (!(sentValue == readValue))
            throw EVerifyError("Verify error, module " + sent_.GetCaption() + field);
    }

private:
    const TModule& sent_;
};

// J1939 output channels carry the module's sender address, so it matters only
// when the module has one.
bool HasJ1939Outputs(const TModule& module)
{
    const TApplInfo* applInfo = module.GetApplInfo();
    if (!applInfo)
        return false;
    for (uint8_t kind : {ctJAOUT, ctJDOUT, ctJGAS})
        if (applInfo->CountUsedChannels(module.GetId(), kind, false) > 0)
            return true;
    return false;
}

void CheckPins(const TModuleComparison& c, const TModule& a, const TModule& b)
{
    c.Check(a.GsmPinUsed, b.GsmPinUsed, ": GSM PIN code used");
    if (a.GsmPinUsed)
        c.Check(a.GsmPin, b.GsmPin, ": GSM PIN code");
    c.Check(a.PropertiesPinUsed, b.PropertiesPinUsed, ": Properties PIN code used");
    if (a.PropertiesPinUsed)
        c.Check(a.PropertiesPin, b.PropertiesPin, ": Properties PIN code");
    c.Check(a.ErrorLogStopWhenFull, b.ErrorLogStopWhenFull, ": Log error stop");
    c.Check(a.EventLogStopWhenFull, b.EventLogStopWhenFull, ": Log event stop");
    c.Check(a.SmsEnabled, b.SmsEnabled, ": SMS enabled");
}

} // namespace

void TModule::Verify(const TModule& other) const
{
    const TModuleComparison c(*this);
    c.Check(GetId(), other.GetId(), ": Id");
    // Texts as their slots carry them: a name or FMI text longer than its slot,
    // or holding a character the wire's code page lacks, travels changed.
    c.Check(OemSlotText(Name1, ModuleNameSlot), other.Name1, ": Name 1");
    c.Check(OemSlotText(Name2, ModuleNameSlot), other.Name2, ": Name 2");
    switch (ModuleType) {
    case mtHVQ:
        c.Check(CycleTime, other.CycleTime, ": Cycle time");
        CheckPins(c, *this, other);
        c.Check(AllowAnswer, other.AllowAnswer, ": Allow answer");
        break;
    case mtWYK8:
        c.Check(DitherFrequency, other.DitherFrequency, ": Dither frequency");
        c.Check(PwmFrequency, other.PwmFrequency, ": PWM frequency");
        c.Check(CycleTime, other.CycleTime, ": Cycle time");
        CheckPins(c, *this, other);
        break;
    case mtWYK2:
        c.Check(PwmFrequency, other.PwmFrequency, ": PWM frequency 1");
        c.Check(DitherFrequencyB, other.DitherFrequencyB, ": PWM frequency 2");
        // The cycle time travels in the module message like the others; a
        // difference must not pass unseen (nor an edit of it in the properties).
        c.Check(CycleTime, other.CycleTime, ": Cycle time");
        c.Check(VinDiffEnabled, other.VinDiffEnabled, ": VIN diff enabled");
        if (VinDiffEnabled)
            c.Check(VinDiff, other.VinDiff, ": VIN diff");
        break;
    case mtGJA2:
        c.Check(DitherFrequency, other.DitherFrequency, ": Dither frequency");
        c.Check(PwmFrequency, other.PwmFrequency, ": PWM frequency");
        break;
    case mtGJF2:
        c.Check(DitherFrequency, other.DitherFrequency, ": Dither frequency A");
        c.Check(DitherFrequencyB, other.DitherFrequencyB, ": Dither frequency B");
        c.Check(PwmFrequency, other.PwmFrequency, ": PWM frequency");
        c.Check(SpnConversionMethod, other.SpnConversionMethod, ": SPN conversion method");
        c.Check(BamId, other.BamId, ": BAM");
        c.Check(DtmId, other.DtmId, ": DTM");
        c.Check(Dm1Id, other.Dm1Id, ": DM1");
        if (HasJ1939Outputs(*this))
            c.Check(SenderAddress, other.SenderAddress, ": Sender address");
        c.Check(J1939Used, other.J1939Used, ": J1939 used");
        for (size_t fmi = 0; fmi < FmiCount; ++fmi) {
            c.Check(OemSlotText(FmiTexts[fmi][0], FmiTextSlot), other.FmiTexts[fmi][0], ": FMI text 1");
            c.Check(OemSlotText(FmiTexts[fmi][1], FmiTextSlot), other.FmiTexts[fmi][1], ": FMI text 2");
        }
        break;
    default:
        break;
    }
}

} // namespace vexa
