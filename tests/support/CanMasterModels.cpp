/*
 * Builds the frames a master sends each model of expansion module: network commands from a
 * per-model table, configuration frames, and output frames whose identifiers step by 10 per
 * address. Output frames pack 13-bit currents most significant bit first at chosen bit positions
 * with PutBits, and 16-bit duties low byte first with PutWord. ModuleFrames gives each model fixed
 * sample values. MasterCycle appends the model's input commands to them. FullSetCycle repeats
 * ModuleFrames for every address of every model but adds each model's input commands once.
 */
#include "CanMasterModels.h"

namespace vexa::test {

namespace {

// ModelCommands indexes this table with the enum's value, so its rows must stay in TSimModel's
// declaration order; the fields are name, input node and code, status node and code, and address
// count.
constexpr TModelCommands Commands[] = {
    {"GJA", 10, 5, 10, 7, 4},   {"GJE", 20, 4, 20, 5, 4},  {"Nuv", 60, 0, 60, 62, 4}, {"GJA2", 30, 0, 30, 32, 4},
    {"GJH", 100, 0, 0, 0, 1},   {"WYK8", 180, 0, 0, 0, 1}, {"GJF2", 40, 0, 40, 42, 4},
};

// Sets `width` bits of `value` from bit position `start` (0 = the most
// significant bit of byte 0).
void PutBits(QByteArray& data, int start, int width, uint32_t value)
{
    // Bit i of the field takes bit width-1-i of value, so the value lands most significant bit
    // first. Bits are only ORed in, never cleared, so the bytes must start at zero. Example: start
    // 9 is byte 1, mask 0x80 >> 1 = 0x40.
    for (int i = 0; i < width; ++i) {
        const int bit = start + i;
        if ((value >> (width - 1 - i)) & 1u)
            data[bit / 8] = static_cast<char>(static_cast<uint8_t>(data[bit / 8]) | (0x80u >> (bit % 8)));
    }
}

// Keeping the low 13 bits turns a negative current into its 13-bit two's complement: -400 becomes
// 8192 - 400 = 7792.
uint32_t Thirteen(int value) { return static_cast<uint32_t>(value) & 0x1FFFu; }

// Low byte first: 0x1234 puts 0x34 at `at` and 0x12 at `at` + 1; both must lie inside data.
void PutWord(QByteArray& data, int at, uint16_t value)
{
    data[at] = static_cast<char>(value & 0xFF);
    data[at + 1] = static_cast<char>(value >> 8);
}

// The data is exactly as long as the byte list.
TMasterFrame Frame(uint32_t id, std::initializer_list<uint8_t> bytes)
{
    QByteArray data;
    for (const uint8_t byte : bytes)
        data.append(static_cast<char>(byte));
    return {id, data};
}

} // namespace

const TModelCommands& ModelCommands(TSimModel model) { return Commands[static_cast<size_t>(model)]; }

// Compares without regard to case, so "gja2" gives GJA2; an unknown name gives nullopt.
std::optional<TSimModel> ModelByName(const QString& name)
{
    for (const TSimModel model : AllSimModels)
        if (name.compare(QLatin1String(ModelCommands(model).name), Qt::CaseInsensitive) == 0)
            return model;
    return std::nullopt;
}

TMasterFrame InputCommand(TSimModel model)
{
    const TModelCommands& commands = ModelCommands(model);
    return NetworkCommandFrame(commands.inputNode, commands.inputCode);
}

TMasterFrame StatusCommand(TSimModel model, uint8_t address)
{
    const TModelCommands& commands = ModelCommands(model);
    // The node is the model's status node plus 1 plus the address, e.g. GJA at address 2: 5 + 1 +
    // 2 = 8; the cast wraps a sum above 255.
    return NetworkCommandFrame(static_cast<uint8_t>(commands.statusNode + 1 + address), commands.statusCode);
}

TMasterFrame DateRequest(uint32_t configurationId) { return Frame(configurationId, {0, 16}); }

TMasterFrame NuvFilters(uint8_t address, uint8_t k0, uint8_t k1) { return Frame(614 + 10u * address, {64, k0, k1}); }

TMasterFrame Gja2Configuration(uint8_t address, uint8_t code, std::array<uint8_t, 4> b)
{
    return Frame(310 + 10u * address, {code, b[0], b[1], b[2], b[3]});
}

TMasterFrame Gjf2Configuration(uint8_t address, uint8_t code, std::array<uint8_t, 5> b)
{
    return Frame(410 + 10u * address, {code, b[0], b[1], b[2], b[3], b[4]});
}

TMasterFrame Gjf2J1939Entry(uint8_t address, uint8_t code, int entry, uint32_t canId, uint32_t j1939Id)
{
    // Byte 1 holds the entry in its upper nibble. The 11-bit CAN identifier spans byte 2 and the
    // top 3 bits of byte 3, whose low 5 bits take J1939 bits 28-24. The remaining 24 bits follow
    // in bytes 4-6, high byte first. Example: CAN identifier 0x123 gives byte 2 = 0x24 and 0x60 in
    // byte 3.
    return Frame(410 + 10u * address,
                 {code, static_cast<uint8_t>(entry << 4), static_cast<uint8_t>(canId >> 3),
                  static_cast<uint8_t>((canId & 7) << 5 | (j1939Id >> 24 & 0x1F)), static_cast<uint8_t>(j1939Id >> 16),
                  static_cast<uint8_t>(j1939Id >> 8), static_cast<uint8_t>(j1939Id), 0});
}

TMasterFrame Wyk8Alarm(uint8_t alarm) { return Frame(1810, {194, alarm}); }

TMasterFrame GjaOutputs(uint8_t address, int group, uint8_t states, std::array<int, 3> currents)
{
    QByteArray data(8, 0);
    // Bit 4 of byte 0 marks group 1; the low nibble holds four states. The three currents start at
    // bits 9, 22 and 35, so the last ends at bit 47.
    data[0] = static_cast<char>((group ? 0x10 : 0) | (states & 0x0F));
    for (int i = 0; i < 3; ++i)
        PutBits(data, 9 + 13 * i, 13, Thirteen(currents[static_cast<size_t>(i)]));
    return {102 + 10u * address, data};
}

TMasterFrame GjeOutputs(uint8_t address, uint8_t states)
{
    // Output 0: byte 0 bit 4; 1: byte 0 bit 0; 2: byte 1 bit 4; 3: byte 1 bit 0.
    const uint8_t byte0 = static_cast<uint8_t>((states & 1 ? 0x10 : 0) | (states & 2 ? 0x01 : 0));
    const uint8_t byte1 = static_cast<uint8_t>((states & 4 ? 0x10 : 0) | (states & 8 ? 0x01 : 0));
    return Frame(201 + 10u * address, {byte0, byte1});
}

TMasterFrame NuvOutputs(uint8_t states) { return Frame(600, {0, states}); }

TMasterFrame Gja2Outputs(uint8_t address, uint8_t states, std::array<int, 4> currents)
{
    QByteArray data(8, 0);
    // Currents start at bits 12, 25, 38 and 51; the fourth ends at bit 63, the last bit of the
    // eight bytes.
    data[0] = static_cast<char>(states & 0x0F);
    for (int i = 0; i < 4; ++i)
        PutBits(data, 12 + 13 * i, 13, Thirteen(currents[static_cast<size_t>(i)]));
    return {318 + 10u * address, data};
}

TMasterFrame Gja2Duties(uint8_t address, std::array<uint16_t, 4> duties)
{
    QByteArray data(8, 0);
    for (int i = 0; i < 4; ++i)
        PutWord(data, 2 * i, duties[static_cast<size_t>(i)]);
    return {319 + 10u * address, data};
}

TMasterFrame Wyk8Outputs(uint8_t states, std::array<int, 2> currents)
{
    QByteArray data(8, 0);
    // Six states in the low bits; the two currents start at bits 12 and 25.
    data[0] = static_cast<char>(states & 0x3F);
    for (int i = 0; i < 2; ++i)
        PutBits(data, 12 + 13 * i, 13, Thirteen(currents[static_cast<size_t>(i)]));
    return {1821, data};
}

TMasterFrame Wyk8Duties(std::array<uint16_t, 4> duties)
{
    QByteArray data(8, 0);
    for (int i = 0; i < 4; ++i)
        PutWord(data, 2 * i, duties[static_cast<size_t>(i)]);
    return {1822, data};
}

TMasterFrame Wyk8UpperDuties(std::array<uint16_t, 2> duties)
{
    QByteArray data(4, 0);
    PutWord(data, 0, duties[0]);
    PutWord(data, 2, duties[1]);
    return {1823, data};
}

TMasterFrame Gjf2Outputs(uint8_t address, uint8_t states, std::array<int, 2> currents, uint16_t egas)
{
    QByteArray data(8, 0);
    // The currents fill bits 14 to 39, and the word at bytes 5-6 holds egas.
    data[0] = static_cast<char>(states & 0x3F);
    PutBits(data, 14, 13, Thirteen(currents[0]));
    PutBits(data, 27, 13, Thirteen(currents[1]));
    PutWord(data, 5, egas);
    return {418 + 10u * address, data};
}

TMasterFrame Gjf2Duties(uint8_t address, int group, std::array<uint16_t, 3> duties)
{
    QByteArray data(7, 0);
    // 0x40 in byte 0 marks group 1; the three duties take bytes 1-6.
    data[0] = static_cast<char>(group ? 0x40 : 0);
    for (int i = 0; i < 3; ++i)
        PutWord(data, 1 + 2 * i, duties[static_cast<size_t>(i)]);
    return {419 + 10u * address, data};
}

std::vector<TMasterFrame> InputCommands(TSimModel model)
{
    std::vector<TMasterFrame> commands = {InputCommand(model)};
    // The GJA alone gets a second command, node 10, code 6.
    if (model == TSimModel::GJA)
        commands.push_back(NetworkCommandFrame(10, 6));
    return commands;
}

std::vector<TMasterFrame> ModuleFrames(TSimModel model, uint8_t address)
{
    std::vector<TMasterFrame> frames;
    switch (model) {
    case TSimModel::GJA:
        // Each GJA address sends both groups; -400 and 4095 exercise a negative current and the
        // 13-bit maximum.
        frames = {GjaOutputs(address, 0, 0x5, {100, 200, 300}), GjaOutputs(address, 1, 0xA, {400, -400, 4095})};
        break;
    case TSimModel::GJE:
        frames = {GjeOutputs(address, 0x9)};
        break;
    case TSimModel::Nuv:
        // One output state bit per address, so each Nuv sets only its own bit.
        frames = {NuvOutputs(static_cast<uint8_t>(1u << address))};
        break;
    case TSimModel::GJA2:
        frames = {Gja2Configuration(address, 72, {0x01, 0, 0, 0x04}), Gja2Outputs(address, 0x3, {1000, -1000, 0, 4095}),
                  Gja2Duties(address, {0x8000, 0x8000, 0xFFFF, 0})};
        break;
    // GJH sends no module frames; its cycle holds only its input command.
    case TSimModel::GJH:
        break;
    case TSimModel::WYK8:
        frames = {Wyk8Outputs(0x21, {2000, -2000}), Wyk8Duties({0x4000, 0x4000, 0, 0}), Wyk8UpperDuties({1, 2})};
        break;
    case TSimModel::GJF2:
        frames = {Gjf2Configuration(address, 76, {0x25, 0, 0, 0, 0}), Gjf2Outputs(address, 0x3F, {500, -500}, 0x1234),
                  Gjf2Duties(address, 0, {1, 2, 3}), Gjf2Duties(address, 1, {4, 5, 6})};
        break;
    }
    return frames;
}

std::vector<TMasterFrame> MasterCycle(TSimModel model, uint8_t address)
{
    // The module frames come first and the input commands after them, in the order they are sent.
    std::vector<TMasterFrame> frames = ModuleFrames(model, address);
    const std::vector<TMasterFrame> commands = InputCommands(model);
    frames.insert(frames.end(), commands.begin(), commands.end());
    return frames;
}

std::vector<TMasterFrame> FullSetCycle()
{
    std::vector<TMasterFrame> frames;
    for (const TSimModel model : AllSimModels) {
        // Addresses run from 0 to the table's address count minus 1.
        for (uint8_t a = 0; a < ModelCommands(model).addresses; ++a) {
            const std::vector<TMasterFrame> module = ModuleFrames(model, a);
            frames.insert(frames.end(), module.begin(), module.end());
        }
        // An input command reaches every module of the model: once.
        const std::vector<TMasterFrame> commands = InputCommands(model);
        frames.insert(frames.end(), commands.begin(), commands.end());
    }
    return frames;
}

} // namespace vexa::test
