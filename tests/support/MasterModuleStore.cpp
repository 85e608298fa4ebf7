/*
 * Answers the module commands from a TMasterModuleStore. Answer switches on the request's command
 * and either reads the store, refusing with peInvalidData or peInvalidModule, or writes into it
 * and acknowledges. It returns std::nullopt for any other command. Reply layouts follow
 * store.Protocol: ModuleInfo adds name bytes below 3.00, and cmdGetModule is answered by
 * ModuleForm below 6.00. TeachModuleCommands installs Answer with the store captured by reference.
 */
#include "MasterModuleStore.h"

#include "MasterReplies.h"

#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"

#include <algorithm>
#include <optional>

namespace vexa::test {

namespace {

// 34 = 2-byte id + 2 × 16 name bytes; cmdGetModule also refuses stored data shorter than this.
constexpr uint16_t ModuleMsgHead = 34;      // id and two 16-byte name slots
// 836 = 2-byte id + 2-byte language + 32 × 26.
constexpr uint16_t FmiMsgLength = 836;      // id, language, 32 slots of 26 bytes
// The high byte of an id is the module type; cmdModule refuses types 11 and up, e.g. id 0x0B01.
constexpr uint16_t ModuleTypes = 11;

// The stored module of the id a request names, when the master knows it.
TStoredModule* Find(TMasterModuleStore& store, uint16_t id)
{
    // A pointer into a std::map stays valid across later inserts, so callers may keep it while the
    // store grows.
    auto it = store.Modules.find(id);
    return it == store.Modules.end() ? nullptr : &it->second;
}

// Fields sit at fixed offsets 0, 2, 6, 7, 10 and 11; bytes 8 and 9 are not set here.
TIDPMsg ModuleInfo(const TStoredModule& module, uint16_t id, const TVersion& protocol)
{
    TIDPMsg reply(cmdModuleInfo);
    reply.SetWord(0, id);
    reply.SetLongInt(2, static_cast<int32_t>(module.SerialNumber));
    reply.SetByte(6, module.HardwareMajor);
    reply.SetByte(7, module.HardwareMinor);
    reply.SetByte(10, module.SoftwareMajor);
    reply.SetByte(11, module.SoftwareMinor);
    reply.SetDataLength(12);
    if (protocol.Major() < 3) {
        // The names of the module message, in the info reply's two slots.
        for (uint16_t i = 0; i < 32; ++i) {
            // Skips the stored id: ModuleData bytes 2..33 (both name slots) go to reply bytes
            // 12..43, with 0 for bytes the stored data lacks.
            const size_t from = 2u + i;
            reply.SetByte(12 + i, from < module.ModuleData.size() ? module.ModuleData[from] : 0);
        }
    }
    return reply;
}

// The per-type form of masters below 6.00: id, names and, for GJA2 and WYK8,
// the two frequencies.
TIDPMsg ModuleForm(const TStoredModule& module, uint16_t id)
{
    // E.g. id 0x0305 gives type 3 and the reply command cmdFirstModuleForm + 3.
    const uint8_t type = static_cast<uint8_t>(id >> 8);
    const bool frequencies = type == mtGJA2 || type == mtWYK8;
    TIDPMsg reply(static_cast<uint16_t>(cmdFirstModuleForm + type));
    // 38 = the 34-byte head plus 4 bytes for the two frequencies.
    const uint16_t length = frequencies ? 38 : ModuleMsgHead;
    reply.SetDataLength(length);
    // Copies at most length bytes; data shorter than length leaves the rest as SetDataLength left
    // it.
    for (uint16_t i = 0; i < length && i < module.ModuleData.size(); ++i)
        reply.SetByte(i, module.ModuleData[i]);
    // Written after the copy, so the reply carries the requested id whatever the stored bytes
    // hold.
    reply.SetWord(0, id);
    return reply;
}

std::optional<TIDPMsg> Answer(TMasterModuleStore& store, const TIDPMsg& request)
{
    const bool modern = store.Protocol >= TVersion(6, 0);
    const uint16_t length = request.GetDataLength();
    switch (request.GetCommand()) {
    case cmdGetModuleInfo: {
        if (length < 2)
            return Refusal(peInvalidData);
        const uint16_t id = request.GetWord(0);
        const TStoredModule* module = Find(store, id);
        if (!module)
            return Refusal(peInvalidModule);
        return ModuleInfo(*module, id, store.Protocol);
    }
    case cmdGetModule: {
        // From 6.00, request bytes 0..15 are not read here and the id sits at 16.
        const uint16_t idAt = modern ? 16 : 0;
        if (length < idAt + 2)
            return Refusal(peInvalidData);
        const uint16_t id = request.GetWord(idAt);
        const TStoredModule* module = Find(store, id);
        // A module known only through its info, with ModuleData still empty, is refused too.
        if (!module || module->ModuleData.size() < ModuleMsgHead)
            return Refusal(peInvalidModule);
        if (!modern)
            return ModuleForm(*module, id);
        return TIDPMsg::CreateWithData(cmdModule, module->ModuleData);
    }
    case cmdModule: {
        if (length < ModuleMsgHead)
            return Refusal(peInvalidData);
        const uint16_t id = request.GetWord(0);
        if ((id >> 8) >= ModuleTypes)
            return Refusal(peInvalidModule);
        // operator[] creates an unknown module, so sending one adds it with default serial number
        // and versions.
        store.Modules[id].ModuleData = DataOf(request);
        ++store.ModulesReceived;
        return TIDPMsg(cmdAck);
    }
    case cmdGetFmiTexts: {
        if (length < 20)
            return Refusal(peInvalidData);
        const uint16_t id = request.GetWord(16);
        const uint16_t language = request.GetWord(18);
        TStoredModule* module = Find(store, id);
        // Checked before the module lookup, so a bad language on an unknown module reports invalid
        // data.
        if (language > 1)
            return Refusal(peInvalidData);
        if (!module)
            return Refusal(peInvalidModule);
        // Stored texts go back exactly as received; otherwise a full-length message with only the
        // id and language set.
        if (!module->FmiData[language].empty())
            return TIDPMsg::CreateWithData(cmdFmiTexts, module->FmiData[language]);
        TIDPMsg empty(cmdFmiTexts);
        empty.SetWord(0, id);
        empty.SetWord(2, language);
        empty.SetDataLength(FmiMsgLength);
        return empty;
    }
    case cmdFmiTexts: {
        if (length < FmiMsgLength)
            return Refusal(peInvalidData);
        const uint16_t id = request.GetWord(0);
        const uint16_t language = request.GetWord(2);
        if (language > 1)
            return Refusal(peInvalidData);
        TStoredModule* module = Find(store, id);
        if (!module)
            return Refusal(peInvalidModule);
        // Keeps the whole data, id and language words included, so a later cmdGetFmiTexts returns
        // it unchanged.
        module->FmiData[language] = DataOf(request);
        ++store.FmiTextsReceived;
        return TIDPMsg(cmdAck);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

void TeachModuleCommands(TMasterEmulator& emulator, TMasterModuleStore& store)
{
    // The store is captured by reference, so it must outlive every request the emulator answers.
    emulator.AddHandler([&store](const TIDPMsg& request) { return Answer(store, request); });
}

} // namespace vexa::test
