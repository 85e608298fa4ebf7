// The parts of TModule that need the application that holds it.

#include "model/ApplInfo.h"
#include "model/Module.h"

namespace vexa {

namespace {

uint8_t DefaultLanguageOf(const TModule& module)
{
    const TApplInfo* appl = module.GetApplInfo();
    return appl ? appl->DefaultLanguage : uint8_t{0};
}

} // namespace

TApplInfo* TModule::GetApplInfo() const
{
    return ApplInfo ? ApplInfo : CurrentApplInfo();
}

std::string TModule::GetName() const
{
    return GetNameFor(DefaultLanguageOf(*this));
}

std::string TModule::GetCaption() const
{
    return GetCaptionFor(DefaultLanguageOf(*this));
}

std::string TModule::GetFullCaption() const
{
    return GetFullCaptionFor(DefaultLanguageOf(*this));
}

} // namespace vexa
