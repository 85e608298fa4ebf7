#pragma once
// One input of the application-send fuzz target: what a master answers,
// behind the link's framing, while the tool compares the application it holds
// with the tool's (before measuring and the hour counters) or sends the tool's
// application to it (identification, the compare with the application it
// holds, factory defaults and stored values read, everything sent, read back
// and verified, the master restarted). The first five bytes choose the
// operation (byte 0: even compare, odd send), the protocol version of the
// connected master (bytes 1 and 2, for the compare; the send identifies the
// master itself), the send's options (byte 3: bit 0 send adjustables, 1 no
// factory defaults, 2 keep stored values, 3 reset stored values, 4 no
// questions) and the user's answers to the questions (byte 4, ChoosingUser.h);
// the rest are the master's replies as MasterReplyFuzzInput.h reads them.
//
// The compare either gives the master's application info (whole where it is
// compared) or is refused with the program's own error; the send either marks
// the application sent or is refused so, and the link is left at rest. Anything
// else (another exception, a sanitizer report, a failed check) is a finding.
// Shared by the libFuzzer target and the corpus replay test.

#include "ChannelSamples.h"
#include "ChoosingUser.h"
#include "MasterReplyFuzzInput.h"

#include "link/ApplicationCompare.h"
#include "link/ApplicationSend.h"

namespace vexafuzz {

enum TSendOperation : uint8_t { soCompare, soSend, SendOperationCount };

inline constexpr size_t ApplicationSendHeaderSize = 5;

enum TSendOptionBits : uint8_t {
    sbSendAdjustables = 1,
    sbSkipDefaultsImport = 2,
    sbKeepStoredValues = 4,
    sbResetStoredValues = 8,
    sbNoQuestions = 16,
};

// The tool's application: a master and an expansion module, and channels of
// every kind the send treats apart (adjustable values, factory defaults,
// stored values).
inline void MakeSentApplication(vexa::TApplInfo& appl)
{
    using namespace vexa;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    appl.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Boom";
    for (const uint8_t kind : {ctVIN, ctFIN, ctCOUT, ctFP, ctECNT, ctHCNT, ctMEM, ctDOUT}) {
        auto channel = std::make_unique<TChannel>(kind);
        test::FillSampleChannel(*channel, kind, 1);
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Crane north";
    appl.Comment = "Sent by the fuzz target";
    appl.Version = TVersion(2, 3);
}

inline vexa::TApplicationSendOptions SendOptions(uint8_t bits)
{
    vexa::TApplicationSendOptions options;
    options.SendAdjustables = (bits & sbSendAdjustables) != 0;
    options.SkipDefaultsImport = (bits & sbSkipDefaultsImport) != 0;
    options.KeepStoredValues = (bits & sbKeepStoredValues) != 0;
    options.ResetStoredValues = (bits & sbResetStoredValues) != 0;
    options.NoQuestions = (bits & sbNoQuestions) != 0;
    return options;
}

inline bool RunCompare(vexa::TComInterface& link, const vexa::TApplInfo& appl)
{
    using namespace vexa;
    try {
        const TIDPMsg& reply = CompareApplicationWithMaster(link, appl);
        if (ConnectedIdpVersion >= TVersion(4, 4))
            Check(reply.GetDataLength() >= 38);
        if (ConnectedIdpVersion >= TVersion(6, 0))
            Check(reply.GetCommand() == cmdApplInfo || reply.GetCommand() == cmdApplInfoShort);
        else
            Check(reply.GetCommand() == cmdApplInfo);
    } catch (const EVEXAExcept& e) {
        CheckRefusal(e);
        return false;
    }
    return true;
}

inline bool RunSend(vexa::TComInterface& link, vexa::TApplInfo& appl, uint8_t optionBits)
{
    vexa::THeadlessCommProgress progress;
    try {
        vexa::SendApplicationToMaster(link, appl, progress, SendOptions(optionBits));
    } catch (const vexa::EVEXAExcept& e) {
        CheckRefusal(e);
        Check(!appl.Sent);
        return false;
    }
    Check(appl.Sent);
    return true;
}

// Runs the operation of the header on the link whose port has the master as
// its peer; returns whether it took the master's replies.
inline bool RunSendOperation(vexa::TComInterface& link, const uint8_t* header)
{
    vexa::ConnectedIdpVersion = vexa::TVersion(header[1], header[2]);
    TChoosingUser user(header[4]);
    vexa::TApplInfo appl;
    MakeSentApplication(appl);
    bool taken = false;
    switch (header[0] % SendOperationCount) {
    case soCompare: taken = RunCompare(link, appl); break;
    default: taken = RunSend(link, appl, header[3]); break;
    }
    Check(LinkAtRest(link));
    return taken;
}

// Returns whether the operation took the master's replies.
inline bool FuzzApplicationSend(const uint8_t* data, size_t size)
{
    using namespace vexa;
    if (size < ApplicationSendHeaderSize)
        return false;
    return RunAgainstMaster(
        [&](TFakeLinkPort& port) {
            return TReplyingMaster(port, data + ApplicationSendHeaderSize, size - ApplicationSendHeaderSize);
        },
        [&](TComInterface& link, TFakeLinkPort&, TReplyingMaster&) { return RunSendOperation(link, data); });
}

} // namespace vexafuzz
