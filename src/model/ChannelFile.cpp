/*
 * Reads and writes channel records in two layouts and the object lists inside them. The compact
 * record is laid out once in the Body and Tail templates: TRecordWriter runs them to write every
 * field, and TRecordReader runs the same sequence to read, skipping through Gate the fields the
 * file's format (ReadFormatVersion) lacks. ReadChannelFixed reads the older fixed layout field by
 * field, branching on the format number and converting old fields to their present form. Both
 * readers check a channel's identity against the target application before its body is read, and
 * object lists are read and written by the list functions shared by both layouts.
 */
#include "model/ChannelFile.h"

#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/CorruptFile.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/Module.h"
#include "model/Numbers.h"
#include "model/ObjectList.h"
#include "model/SeqReader.h"
#include "model/UserInteraction.h"
#include "model/Version.h"

#include <initializer_list>

namespace vexa {

namespace {

// The body of a compact record is described once, for reading and writing
// alike: the writer writes every field, the reader reads the fields that the
// file's format holds (Gate) and leaves the others at the kind's defaults.
class TRecordWriter {
public:
    explicit TRecordWriter(TFileWriter& file) : file_(file) {}
    // Writing always produces the newest layout, so every gated field is written.
    static bool Gate(unsigned) { return true; }
    void Bool(bool& v) { FileWriteBoolean(file_, v); }
    void I16(int16_t& v) { FileWriteSmallInt(file_, v); }
    void I32(int32_t& v) { FileWriteInteger(file_, v); }
    void U32(uint32_t& v) { FileWriteCardinal(file_, v); }
    void Float(float& v) { FileWriteSingle(file_, v); }
    void Text(std::string& v) { FileWriteString(file_, v); }
    void Value(TValueRec& v) { FileWriteValueRec(file_, v); }
    void List(TObjectListEntry& list) { WriteObjectList(list, file_); }
    // Nothing to do here: WriteChannelToFile has already put the module's sender address into the
    // identifier before the body is written.
    void AfterJ1939Id(TChannel&) {}

private:
    TFileWriter& file_;
};

// Walks the same field sequence as the writer; the format number is taken once, when the reader is
// built, so ReadFormatVersion must hold the file's format by then.
class TRecordReader {
public:
    TRecordReader(TBufReader& data, TApplInfo& target, const std::string& fileName)
        : data_(data), target_(target), fileName_(fileName), format_(ReadFormatVersion.GetNumber())
    {
    }
    // Example: in a format 308 file, Gate(309) is false, so that field is not read and keeps the
    // default set before the body.
    bool Gate(unsigned since) const { return format_ >= since; }
    void Bool(bool& v) { BufReadBoolean(data_, v); }
    void I16(int16_t& v) { BufReadSmallInt(data_, v); }
    void I32(int32_t& v) { BufReadInteger(data_, v); }
    void U32(uint32_t& v) { BufReadCardinal(data_, v); }
    void Float(float& v) { BufReadSingle(data_, v); }
    void Text(std::string& v) { BufReadString(data_, v); }
    void Value(TValueRec& v) { BufReadValueRec(data_, v); }
    void List(TObjectListEntry& list) { ReadObjectList(list, data_, fileName_); }
    // The module's J1939 source address follows the channel's identifier.
    void AfterJ1939Id(TChannel& channel)
    {
        // Takes the source-address bits from the identifier just read and stores them as the
        // module's sender address; a later output channel of the same module overwrites it.
        if (TModule* module = target_.FindModule(channel.GetModuleId()))
            module->SenderAddress = channel.GetJ1939SourceAddress();
    }

private:
    TBufReader& data_;
    TApplInfo& target_;
    // A reference: the caller's file name must outlive the reader.
    const std::string& fileName_;
    unsigned format_;
};

// Visits the lists of one state in the order given, which is the order in the file rather than
// list-type order (for example 0, 1, 6, 2, 3).
template <typename IO>
void Lists(IO& io, TChannel& c, int state, std::initializer_list<int> types)
{
    for (int type : types)
        io.List(c.ObjectLists[state][type]);
}

// The lists of every state in use: state 0, or all eight with MultiState.
template <typename IO>
void ListsPerState(IO& io, TChannel& c, std::initializer_list<int> types)
{
    // MultiState must already hold this record's value; every body that calls this reads (or keeps
    // the default of) MultiState first. Example: MultiState false gives one state, so an IAC
    // record holds 5 lists; true gives 40.
    const int states = c.MultiState ? ChannelStateCount : 1;
    for (int state = 0; state < states; ++state)
        Lists(io, c, state, types);
}

template <typename IO>
void Units(IO& io, TChannel& c)
{
    io.Text(c.Unit1);
    io.Text(c.Unit2);
}

template <typename IO>
void Scale(IO& io, TChannel& c)
{
    io.I32(c.ScaledMin);
    io.I32(c.ScaledMax);
}

template <typename IO>
void Delays(IO& io, TChannel& c)
{
    io.I16(c.DelayOn);
    io.I16(c.DelayOff);
}

template <typename IO>
void Simulation(IO& io, TChannel& c)
{
    io.Bool(c.Simulated);
    io.I32(c.SimValue);
}

template <typename IO>
void Alarms(IO& io, TChannel& c)
{
    io.Bool(c.AlarmLowOn);
    io.I32(c.AlarmLow);
    io.Bool(c.AlarmHighOn);
    io.I32(c.AlarmHigh);
}

template <typename IO>
void Regulator(IO& io, TChannel& c)
{
    io.Value(c.RegP);
    io.Value(c.RegI);
    io.Value(c.RegD);
}

// Inclusive range: first 0 and last 5 visit six texts.
template <typename IO>
void MessageTexts(IO& io, TChannel& c, size_t first, size_t last)
{
    for (size_t i = first; i <= last; ++i)
        io.Text(c.Texts[i]);
}

// The tail an analog input shares with a J1939 analog input: scale, error
// value, alarms, simulation and filter.
template <typename IO>
void InputChecks(IO& io, TChannel& c)
{
    Scale(io, c);
    io.I32(c.ErrorValue);
    Alarms(io, c);
    Simulation(io, c);
    io.I16(c.Filter);
}

// The identifier and rate of a J1939 message. The outputs send with the
// module's source address, which the reader takes over from the identifier.
template <typename IO>
void J1939Message(IO& io, TChannel& c, bool sentByTheModule)
{
    // For outputs the reader hands the source address to the module right after the identifier,
    // before the rate.
    io.U32(c.J1939Id);
    if (sentByTheModule)
        io.AfterJ1939Id(c);
    io.U32(c.TxRate);
}

// Where the data lie in a J1939 message (the format flag from 3.13).
template <typename IO>
void J1939Data(IO& io, TChannel& c)
{
    // Files older than 3.13 lack the flag; J1939StdFormat keeps its default.
    if (io.Gate(313))
        io.Bool(c.J1939StdFormat);
    io.U32(c.DataOffsetBits);
}

template <typename IO>
void J1939AnalogBits(IO& io, TChannel& c)
{
    io.U32(c.DataLengthBits);
    io.U32(c.MinBits);
    io.U32(c.MaxBits);
}

template <typename IO>
void Body(IO& io, TChannel& c)
{
    // The order of fields in each case is the file layout: reordering, or adding a field without a
    // Gate, makes existing files read wrongly.
    switch (c.Kind) {
    case ctVIN:
        Units(io, c);
        io.I16(c.Min);
        io.I16(c.Max);
        io.I16(c.AdjMin);
        io.I16(c.AdjMax);
        InputChecks(io, c);
        io.Bool(c.Adjustable[0]);
        break;
    case ctDIN:
    case ctJLIC:
        Simulation(io, c);
        break;
    case ctFIN:
        Units(io, c);
        io.I16(c.Max);
        io.I16(c.AdjMax);
        io.I32(c.ScaledMax);
        io.Bool(c.HighTrigpoint);
        Alarms(io, c);
        Simulation(io, c);
        io.I16(c.Filter);
        io.Bool(c.Adjustable[0]);
        break;
    case ctDAC:
        io.I32(c.ErrorValue);
        Simulation(io, c);
        break;
    case ctMAC:
        Units(io, c);
        io.List(c.ObjectLists[0][oltAnaMath]);
        break;
    case ctMDC:
        io.List(c.ObjectLists[0][oltDigMath]);
        break;
    case ctIAC:
        io.Value(c.AccSlopePos);
        io.Value(c.RetSlopePos);
        io.Value(c.AccSlopeNeg);
        io.Value(c.RetSlopeNeg);
        io.Value(c.BwlWindow);
        // IAC files before 3.03 lack MultiState and the second reference; MultiState then keeps
        // its default, which decides how many states' lists follow.
        if (io.Gate(303)) {
            io.Bool(c.MultiState);
            io.I32(c.ChannelRef2);
        }
        ListsPerState(io, c, {0, 1, 6, 2, 3});
        break;
    case ctIDC:
        Delays(io, c);
        io.Bool(c.Toggle);
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctPID:
        io.I32(c.ChannelRef1);
        io.I32(c.ChannelRef2);
        io.I32(c.ChannelRef3);
        Regulator(io, c);
        io.Bool(c.Unipolar);
        break;
    case ctCOUT:
    case ctPWM:
        io.I16(c.Dither);
        io.Bool(c.CurrentCheck);
        io.Bool(c.MultiMode);
        io.Bool(c.AutoSelect);
        io.Bool(c.MultiState);
        io.I32(c.ChannelRef2);
        io.Bool(c.AutoMode);
        io.I32(c.ChannelRef1);
        if (io.Gate(303))
            io.Value(c.BwlWindow);
        // Stored mode by mode: for mode m, group g sits at index m + 4*g, so mode 1 reads indexes
        // 1, 5, 9 … 77 and then Adjustable[1]. Groups 0-9 are the working values (0-39), groups
        // 10-19 their adjustable copy (40-79).
        for (int mode = 0; mode < 4; ++mode) {
            for (int group = 0; group < 20; ++group)
                io.I16(c.CurrentTable[static_cast<size_t>(mode + 4 * group)]);
            io.Bool(c.Adjustable[static_cast<size_t>(mode)]);
        }
        // The limits 84-95 follow once for all modes; indexes 80-83 are not part of this body.
        for (size_t i = 84; i <= 95; ++i)
            io.I16(c.CurrentTable[i]);
        ListsPerState(io, c, {0, 1, 6, 2, 3});
        break;
    case ctDOUT:
        Delays(io, c);
        io.Bool(c.SoftStartOn);
        // Indexes 96-99 are DoutSoftStart, DoutSoftStop, DoutPeakTime and DoutHoldValue.
        io.I16(c.CurrentTable[96]);
        io.Bool(c.SoftStopOn);
        io.I16(c.CurrentTable[97]);
        io.Bool(c.PeakTimeOn);
        io.I16(c.CurrentTable[98]);
        io.I16(c.CurrentTable[99]);
        io.Bool(c.MultiState);
        io.I32(c.ChannelRef2);
        ListsPerState(io, c, {4, 5, 6});
        break;
    case ctEGAS:
        Regulator(io, c);
        io.Bool(c.MultiState);
        io.Bool(c.AutoSelect);
        Scale(io, c);
        io.I16(c.Min);
        io.I16(c.Max);
        io.I32(c.ChannelRef1);
        io.I32(c.ChannelRef2);
        io.I32(c.ChannelRef3);
        ListsPerState(io, c, {0, 1, 6});
        break;
    case ctECNT:
        io.Bool(c.StoreValue);
        if (io.Gate(309))
            io.Bool(c.Adjustable[0]);
        // From 3.02 the lists are stored 4, 5, 6; older files stored 4, 6, 5, so the same lists
        // are read in the old order.
        if (io.Gate(302))
            Lists(io, c, 0, {4, 5, 6});
        else
            Lists(io, c, 0, {4, 6, 5});
        break;
    case ctCMSG:
        io.Bool(c.TextOnly);
        io.Bool(c.RightPart);
        io.Bool(c.ShowAlways);
        io.Bool(c.BoldText);
        Delays(io, c);
        io.Bool(c.BarGraph);
        io.I32(c.LeftBarMin);
        io.I32(c.LeftBarMax);
        MessageTexts(io, c, 0, 5);
        // The texts are split around the first reference: 0-5 before it, 6-7 after the right bar
        // graph.
        io.I32(c.ChannelRef1);
        io.Bool(c.RightBarGraph);
        io.I32(c.RightBarMin);
        io.I32(c.RightBarMax);
        MessageTexts(io, c, 6, 7);
        io.I32(c.ChannelRef2);
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctFP:
        Units(io, c);
        Scale(io, c);
        io.Bool(c.Adjustable[0]);
        io.I32(c.SimValue);
        io.I32(c.AdjValue);
        io.I32(c.StepSmall);
        io.I32(c.StepLarge);
        io.Bool(c.Decimals);
        break;
    case ctALRM:
        Delays(io, c);
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctTMR:
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctHCNT:
        io.Bool(c.Adjustable[0]);
        Lists(io, c, 0, {4, 5, 6});
        break;
    // These kinds have no body; their records hold only identity, names and the tail.
    case ctDFIN:
    case ctEPOS:
    case ctPCNT:
        break;
    case ctJAIN:
        Units(io, c);
        J1939Message(io, c, false);
        io.U32(c.Spn);
        J1939Data(io, c);
        J1939AnalogBits(io, c);
        InputChecks(io, c);
        break;
    case ctJGAS:
        J1939Message(io, c, true);
        Scale(io, c);
        io.U32(c.SpeedCondition);
        io.U32(c.OverridePriority);
        io.I32(c.ChannelRef2);
        break;
    case ctELD:
        io.I16(c.Filter);
        break;
    case ctILC:
        io.I32(c.ChannelRef2);
        io.I32(c.ChannelRef1);
        Scale(io, c);
        io.I16(c.Min);
        io.I16(c.Max);
        break;
    case ctJDIN:
        J1939Message(io, c, false);
        J1939Data(io, c);
        Simulation(io, c);
        break;
    case ctJDGN:
        io.U32(c.Spn);
        break;
    case ctSSC:
        // SSC stores all eight states whatever MultiState holds, each state's name before its
        // lists.
        for (int state = 0; state < ChannelStateCount; ++state) {
            io.Text(c.StateNames[static_cast<size_t>(state)]);
            Lists(io, c, state, {4, 5, 6});
        }
        break;
    case ctMSC:
        io.I32(c.ChannelRef1);
        // MSC stores four states only.
        for (int state = 0; state < 4; ++state)
            Lists(io, c, state, {4, 5, 6});
        break;
    case ctIMSG:
        io.Bool(c.TextOnly);
        io.Bool(c.BoldText);
        io.Bool(c.BarGraph);
        MessageTexts(io, c, 0, 5);
        io.I32(c.ChannelRef1);
        // IMSG uses texts 8-13 and leaves 6-7 to CMSG.
        MessageTexts(io, c, 8, 13);
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctMEM:
        io.I32(c.ChannelRef2);
        io.Bool(c.ActionAdd);
        io.Bool(c.StoreValue);
        if (io.Gate(309))
            io.Bool(c.Adjustable[0]);
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctELOG:
        io.I32(c.ChannelRef2);
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctMDGN:
        // Before 3.01 no units are stored; they stay at the kind's default unit set before the
        // body.
        if (io.Gate(301))
            Units(io, c);
        break;
    case ctJAOUT:
        J1939Message(io, c, true);
        J1939Data(io, c);
        J1939AnalogBits(io, c);
        Scale(io, c);
        io.Value(c.RegP);
        io.I32(c.ChannelRef1);
        break;
    case ctJDOUT:
        J1939Message(io, c, true);
        J1939Data(io, c);
        io.Value(c.RegP);
        io.I32(c.ChannelRef1);
        break;
    case ctSMSOUT:
        // SMSOUT records before 3.07 lack StoreValue.
        if (io.Gate(307))
            io.Bool(c.StoreValue);
        MessageTexts(io, c, 0, 1);
        io.I32(c.ChannelRef2);
        Lists(io, c, 0, {4, 5, 6});
        break;
    case ctSMSIN:
        Units(io, c);
        io.Bool(c.CurrentCheck);
        MessageTexts(io, c, 0, 5);
        io.I32(c.SimValue);
        Scale(io, c);
        // Before 3.08 there was no separate adjusted value, so it starts equal to the simulated
        // value just read.
        if (io.Gate(308))
            io.I32(c.AdjValue);
        else
            c.AdjValue = c.SimValue;
        break;
    default:
        break;
    }
}

template <typename IO>
void Tail(IO& io, TChannel& c)
{
    // The tail follows the body of every kind.
    io.I32(c.MeasuredValue);
    io.Float(c.GraphMin);
    io.Float(c.GraphMax);
    io.Bool(c.Selected);
}

// The identity a reader may accept: a kind of the table, a module type, a
// module number and a number within the application's lookup, a module of the
// application, and no channel of the same identity yet.
void CheckChannelPlace(const TChannel& channel, const TApplInfo& target, const std::string& fileName)
{
    // Checks the kind, module type and number against the application's lookup sizes; module
    // numbers above 3 are rejected.
    if (channel.Kind >= TApplInfo::LookupKinds || channel.ModuleType >= TApplInfo::LookupModuleTypes
        || channel.ModuleNumber > 3 || channel.Number >= TApplInfo::LookupNumbers)
        throw CorruptFileError(fileName);
    // The module must already be in target, so modules have to be read before their channels.
    if (!target.FindModule(channel.GetModuleId()))
        throw EReadError("Channel \"" + channel.GetLocationText()
                         + "\" does not have a valid module. Application file is corrupt.");
    // The duplicate check comes last, after identity and module are known to be valid.
    CheckChannelIsNew(channel, target);
}

void ReadIdentity(TChannel& channel, uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number)
{
    channel.Kind = kind;
    channel.ModuleType = moduleType;
    channel.ModuleNumber = moduleNumber;
    channel.Number = number;
}

// Old step sizes of format 1.25 were numbers of steps over the scale.
int32_t StepFromCount(int32_t scaledMin, int32_t scaledMax, uint32_t steps, int32_t whenZero)
{
    if (steps == 0)
        return whenZero;
    // Subtracting in double keeps a wide scale, such as a large positive maximum and a negative
    // minimum, from overflowing 32 bits.
    return static_cast<int32_t>(RoundHalfEven((static_cast<double>(scaledMax) - scaledMin) / steps));
}

void FixedBool(TSeqReader& file, bool& value)
{
    FileReadBoolean(file, value);
}

// Fields of one type that follow each other in the record.
template <typename T, void (*Read)(TSeqReader&, T&)>
void FixedFields(TSeqReader& file, std::initializer_list<T*> fields)
{
    for (T* field : fields)
        Read(file, *field);
}

void FixedBools(TSeqReader& file, std::initializer_list<bool*> fields)
{
    FixedFields<bool, FileReadBoolean>(file, fields);
}

void FixedSmallInts(TSeqReader& file, std::initializer_list<int16_t*> fields)
{
    FixedFields<int16_t, FileReadSmallInt>(file, fields);
}

void FixedIntegers(TSeqReader& file, std::initializer_list<int32_t*> fields)
{
    FixedFields<int32_t, FileReadInteger>(file, fields);
}

void FixedCardinals(TSeqReader& file, std::initializer_list<uint32_t*> fields)
{
    FixedFields<uint32_t, FileReadCardinal>(file, fields);
}

// Inclusive range: 80 to 83 reads four entries.
void FixedSmallIntRange(TSeqReader& file, decltype(TChannel::CurrentTable)& table, size_t first, size_t last)
{
    for (size_t i = first; i <= last; ++i)
        FileReadSmallInt(file, table[i]);
}

// A fixed value record holds the kind byte, three bytes that are skipped, then the value.
void FixedValueRec(TSeqReader& file, TValueRec& value)
{
    FileReadByte(file, value.Kind);
    file.Skip(3);
    FileReadInteger(file, value.Value);
}

// Example: a 32-byte field holds a length byte and at most 31 characters.
void FixedText(TSeqReader& file, std::string& value, size_t fieldBytes)
{
    // A field of fieldBytes: the length byte and fieldBytes - 1 characters.
    FileReadShortString(file, value, fieldBytes - 1);
}

// Only tells the user; the caller resets the values itself.
void WarnInvalidProperties(const TChannel& channel)
{
    CurrentUserInteraction().ShowMessageBox("Channel \"" + channel.GetDisplayName() + "\" has invalid properties. "
                                                + "The properties will be reset to default values. "
                                                + "Please check the properties.",
                                            mkInformation, mbOK, 0, 2);
}

} // namespace

// The id is the identity: a second record with an id already in target stops the whole read.
void CheckChannelIsNew(const TChannel& channel, const TApplInfo& target)
{
    if (target.FindChannel(channel.GetId()))
        throw EReadError("Channel \"" + channel.GetLocationText() + "\" is duplicated. Application file is corrupt.");
}

// --- object lists -----------------------------------------------------------

void WriteObjectList(const TObjectListEntry& list, TFileWriter& file)
{
    // Only list types up to oltLocking carry the combine byte; both readers test the same
    // condition, so writer and readers must agree on it.
    if (list.ListType <= oltLocking)
        FileWriteByte(file, list.Combine);
    FileWriteInteger(file, static_cast<int32_t>(list.Objects.size()));
    for (const auto& object : list.Objects)
        object->WriteToFile(file);
}

void ReadObjectList(TObjectListEntry& list, TBufReader& data, const std::string& fileName)
{
    // Cleared first: reading replaces the list's objects rather than adding to them.
    list.Objects.clear();
    if (list.ListType <= oltLocking)
        BufReadByte(data, list.Combine);
    int32_t count = 0;
    BufReadInteger(data, count);
    // Every object record takes bytes: a count beyond the rest of the block is
    // a damaged file.
    if (count < 0 || static_cast<size_t>(count) > data.Remaining())
        throw CorruptFileError(fileName);
    for (int32_t i = 0; i < count; ++i) {
        // The object type comes from the list type, so ListType must be set before the list is
        // read.
        auto object = CreateObjectForList(list.ListType);
        object->ReadFromBuffer(data);
        list.Objects.push_back(std::move(object));
    }
}

void ReadObjectListFixed(TObjectListEntry& list, TSeqReader& file, const std::string& fileName)
{
    // Same layout of combine byte and count as the compact list; the objects are read from their
    // fixed records.
    list.Objects.clear();
    if (list.ListType <= oltLocking)
        FileReadByte(file, list.Combine);
    int32_t count = 0;
    FileReadInteger(file, count);
    // A negative count means a damaged file.
    if (count < 0)
        throw CorruptFileError(fileName);
    for (int32_t i = 0; i < count; ++i) {
        auto object = CreateObjectForList(list.ListType);
        object->ReadFixed(file);
        list.Objects.push_back(std::move(object));
    }
}

// --- compact record ---------------------------------------------------------

void WriteChannelToFile(TChannel& channel, TFileWriter& file)
{
    // For J1939 outputs the identifier takes the module's current sender address before writing;
    // this changes the channel itself, not only the file.
    if (channel.Kind == ctJGAS || channel.Kind == ctJAOUT || channel.Kind == ctJDOUT)
        if (const TModule* module = channel.GetModule())
            channel.SetJ1939SourceAddress(static_cast<uint8_t>(module->SenderAddress));

    // Kind, module type, module number and number, then the names: the order ReadChannelFromBuffer
    // reads them in.
    FileWriteByte(file, channel.Kind);
    FileWriteByte(file, channel.ModuleType);
    FileWriteByte(file, channel.ModuleNumber);
    FileWriteByte(file, channel.Number);
    FileWriteString(file, channel.Name1);
    FileWriteString(file, channel.Name2);
    TRecordWriter io(file);
    Body(io, channel);
    Tail(io, channel);
}

void ReadChannelFromBuffer(TChannel& channel, TBufReader& data, TApplInfo& target, const std::string& fileName)
{
    // The kind is checked before SetDefaults, because the defaults depend on the kind.
    const uint8_t kind = BufRead<uint8_t, BufReadByte>(data);
    if (kind >= TApplInfo::LookupKinds)
        throw CorruptFileError(fileName);
    channel.Kind = kind;
    // Defaults come first: the body reads only what the file's format holds, and every other field
    // keeps these values.
    channel.SetDefaults();
    BufReadByte(data, channel.ModuleType);
    BufReadByte(data, channel.ModuleNumber);
    BufReadByte(data, channel.Number);
    BufReadString(data, channel.Name1);
    BufReadString(data, channel.Name2);
    // Both units start as the kind's default unit; kinds whose body holds units overwrite them.
    channel.Unit1 = channel.GetDefaultUnit();
    channel.Unit2 = channel.Unit1;
    // A bad identity, missing module or duplicate stops the read before any of the body is read.
    CheckChannelPlace(channel, target, fileName);
    channel.SetApplInfo(&target);

    // Built here so it takes the format number that ReadFormatVersion holds for this file.
    TRecordReader io(data, target, fileName);
    Body(io, channel);
    Tail(io, channel);
}

// --- fixed record -----------------------------------------------------------

void ReadChannelFixed(TChannel& c, TSeqReader& file, TApplInfo& target, const std::string& fileName)
{
    // Format numbers here run from the oldest fixed layouts upward; each test below adds or skips
    // the fields of one format.
    const unsigned format = ReadFormatVersion.GetNumber();
    uint8_t identity[4] = {};
    file.Read(identity, sizeof identity);
    if (identity[0] >= TApplInfo::LookupKinds)
        throw CorruptFileError(fileName);
    ReadIdentity(c, identity[0], identity[1], identity[2], identity[3]);
    CheckChannelPlace(c, target, fileName);
    c.SetApplInfo(&target);

    // Flags.
    FixedBool(file, c.Simulated);
    FixedBool(file, c.CurrentCheck);
    if (format >= 117)
        FixedBool(file, c.StoreValue);
    if (format >= 208)
        FixedBool(file, c.Decimals);
    if (format >= 211)
        FixedBool(file, c.ActionAdd);
    // Files 1.24 to 2.01 hold one more flag byte here, which is skipped.
    if (format >= 124 && format <= 201)
        file.Skip(1);
    FixedBools(file, {&c.AutoSelect, &c.AlarmLowOn, &c.AlarmHighOn, &c.HighTrigpoint, &c.Toggle, &c.MultiMode});
    if (format >= 210)
        FixedBool(file, c.MultiState);
    if (format >= 219)
        FixedBool(file, c.AutoMode);
    // One flag per element of Adjustable; the array size decides how many bytes are read.
    for (bool& adjustable : c.Adjustable)
        FixedBool(file, adjustable);
    FixedBools(file, {&c.TextOnly, &c.ShowAlways});
    if (format >= 210)
        FixedBools(file, {&c.BoldText, &c.BarGraph, &c.RightBarGraph, &c.RightPart});
    if (format >= 121)
        FixedBool(file, c.Unipolar);

    // DOUT timing.
    if (format >= 122) {
        // The DOUT timing fields (CurrentTable 96-99) exist from 1.22.
        FixedBool(file, c.SoftStartOn);
        FileReadSmallInt(file, c.CurrentTable[96]);
        FixedBool(file, c.SoftStopOn);
        FileReadSmallInt(file, c.CurrentTable[97]);
        FixedBool(file, c.PeakTimeOn);
        FileReadSmallInt(file, c.CurrentTable[98]);
        FileReadSmallInt(file, c.CurrentTable[99]);
    }

    // Ranges.
    FixedSmallInts(file, {&c.Filter, &c.Min, &c.Max, &c.Dither});
    // The adjusted range starts as the working range; 2.09 files and later then read their own
    // range and adjusted value.
    c.AdjMin = c.Min;
    c.AdjMax = c.Max;
    if (format >= 209) {
        FixedSmallInts(file, {&c.AdjMin, &c.AdjMax});
        FileReadInteger(file, c.AdjValue);
    }

    // Regulators and slopes.
    FixedValueRec(file, c.RegP);
    FixedValueRec(file, c.RegI);
    FixedValueRec(file, c.RegD);
    if (format >= 120) {
        FixedValueRec(file, c.AccSlopePos);
        FixedValueRec(file, c.RetSlopePos);
        FixedValueRec(file, c.AccSlopeNeg);
        FixedValueRec(file, c.RetSlopeNeg);
    }
    // Before 2.18 there is no BWL window or entries 80-83; both are set to zero.
    if (format >= 218) {
        FixedValueRec(file, c.BwlWindow);
        FixedSmallIntRange(file, c.CurrentTable, 80, 83);
    } else {
        c.BwlWindow = TValueRec{};
        for (size_t i = 80; i <= 83; ++i)
            c.CurrentTable[i] = 0;
    }

    // Values.
    FileReadInteger(file, c.MeasuredValue);
    if (format >= 116)
        FileReadInteger(file, c.SimValue);
    // An FP channel's value is the measured value: SimValue always takes it, and files before 2.09
    // set AdjValue from it too.
    if (c.Kind == ctFP) {
        c.SimValue = c.MeasuredValue;
        if (format < 209)
            c.AdjValue = c.MeasuredValue;
    }
    FixedSmallInts(file, {&c.DelayOn, &c.DelayOff});

    // Current table: working values, fine control, adjustable groups, limits.
    FixedSmallIntRange(file, c.CurrentTable, 0, 39);
    // IAC files before 1.20 held the slopes only as current-table entries 16, 20, 24 and 28
    // (StartSlopePos, StopSlopePos, StartSlopeNeg, StopSlopeNeg); they become constant value
    // records.
    if (c.Kind == ctIAC && format < 120) {
        c.AccSlopePos = TValueRec{TValueRec::vkConstant, c.CurrentTable[16]};
        c.RetSlopePos = TValueRec{TValueRec::vkConstant, c.CurrentTable[20]};
        c.AccSlopeNeg = TValueRec{TValueRec::vkConstant, c.CurrentTable[24]};
        c.RetSlopeNeg = TValueRec{TValueRec::vkConstant, c.CurrentTable[28]};
    }
    // Before 2.14 the adjustable copy (40-79) starts equal to the working values 0-39.
    if (format >= 214) {
        FixedSmallIntRange(file, c.CurrentTable, 40, 79);
    } else {
        for (size_t i = 0; i < 40; ++i)
            c.CurrentTable[i + 40] = c.CurrentTable[i];
    }
    FixedSmallIntRange(file, c.CurrentTable, 84, 95);

    // Step sizes and scale.
    uint32_t storedSmall = 0;
    uint32_t storedLarge = 0;
    // From 1.26 the steps are 32-bit sizes; 1.21 to 1.25 hold 16-bit words; older files hold none.
    // Before 1.25 the defaults 256 and 2560 replace any words read; in 1.25 the words are step
    // counts converted once the scale is known.
    if (format >= 126) {
        FixedIntegers(file, {&c.StepSmall, &c.StepLarge});
    } else if (format >= 121) {
        uint16_t small = 0;
        uint16_t large = 0;
        FileReadWord(file, small);
        FileReadWord(file, large);
        storedSmall = small;
        storedLarge = large;
    }
    if (format < 125) {
        c.StepSmall = 256;
        c.StepLarge = 2560;
    }
    FixedIntegers(file, {&c.ScaledMin, &c.ScaledMax});
    // Example: a 1.25 file with scale 0 to 25600 and stored counts 100 and 10 gets steps 256 and
    // 2560.
    if (format == 125) {
        c.StepSmall = StepFromCount(c.ScaledMin, c.ScaledMax, storedSmall, 256);
        c.StepLarge = StepFromCount(c.ScaledMin, c.ScaledMax, storedLarge, 2560);
    }

    // Alarms, graph and bar ranges.
    FixedIntegers(file, {&c.AlarmLow, &c.AlarmHigh});
    FileReadSingle(file, c.GraphMin);
    FileReadSingle(file, c.GraphMax);
    // The bar ranges exist from 2.17.
    if (format >= 217)
        FixedIntegers(file, {&c.LeftBarMin, &c.LeftBarMax, &c.RightBarMin, &c.RightBarMax});

    // References and J1939.
    FixedIntegers(file, {&c.ChannelRef1, &c.ChannelRef2, &c.ChannelRef3, &c.ErrorValue});
    // The J1939 fields exist from 2.03, the transmit rate from 2.10.
    if (format >= 203) {
        FileReadCardinal(file, c.J1939Id);
        if (format >= 210)
            FileReadCardinal(file, c.TxRate);
        FixedCardinals(file, {&c.Spn, &c.DataOffsetBits, &c.DataLengthBits, &c.SpeedCondition, &c.OverridePriority,
                              &c.MinBits, &c.MaxBits});
    }

    // Texts.
    for (size_t i = 0; i <= 5; ++i)
        FixedText(file, c.Texts[i], 32);
    // From 2.10 texts 6-7 follow in 16-byte fields and texts 8-13 in 10-byte fields.
    if (format >= 210) {
        FixedText(file, c.Texts[6], 16);
        FixedText(file, c.Texts[7], 16);
        for (size_t i = 8; i <= 13; ++i)
            FixedText(file, c.Texts[i], 10);
    }
    // Names are 26-byte fields (at most 25 characters), units 10-byte fields.
    FixedText(file, c.Name1, 26);
    FixedText(file, c.Name2, 26);
    FixedText(file, c.Unit1, 10);
    FixedText(file, c.Unit2, 10);

    // An empty range (Min equal to Max) is reset to 0 to 5000 with a warning; ILC is left as read.
    if (c.Min == c.Max && c.Kind != ctILC) {
        WarnInvalidProperties(c);
        c.Min = 0;
        c.Max = 5000;
    }
    // An empty scale is reset to 0 to 25600 with a warning.
    if (c.ScaledMin == c.ScaledMax) {
        WarnInvalidProperties(c);
        c.ScaledMin = 0;
        c.ScaledMax = 25600;
    }

    FixedBool(file, c.Selected);
    // ECNT and MEM are never adjustable after a fixed read, whatever the flag held.
    if (c.Kind == ctECNT || c.Kind == ctMEM)
        c.Adjustable[0] = false;

    // Object lists: state 0 only before format 2.12, all eight states after.
    const int states = format >= 212 ? ChannelStateCount : 1;
    // Lists are read by name here, not by position: the order within each state is fixed by the
    // file layout.
    for (int state = 0; state < states; ++state) {
        auto& lists = c.ObjectLists[static_cast<size_t>(state)];
        ReadObjectListFixed(lists[oltActivating], file, fileName);
        // ECNT stores locking before blocking; every other kind stores blocking before locking.
        if (c.Kind == ctECNT) {
            ReadObjectListFixed(lists[oltLocking], file, fileName);
            ReadObjectListFixed(lists[oltBlocking], file, fileName);
        } else {
            ReadObjectListFixed(lists[oltBlocking], file, fileName);
            ReadObjectListFixed(lists[oltLocking], file, fileName);
        }
        // Files before 2.12 have five bytes after these three lists, which are skipped.
        if (format < 212)
            file.Skip(5);
        // The remaining list types follow in this order.
        for (int type : {0, 1, 2, 3, 7, 8})
            ReadObjectListFixed(lists[static_cast<size_t>(type)], file, fileName);
    }
    // State names exist from 2.13, in 16-byte fields, one for each state.
    if (format >= 213)
        for (std::string& name : c.StateNames)
            FixedText(file, name, 16);
}

} // namespace vexa
