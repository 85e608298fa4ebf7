// The simulator's settings block: the panels' states, the spreadsheet links,
// the display language and the simulated values of the input channels, as
// they follow the application in a simulation file or stand alone in a
// settings file.
#include "simulator/MainWindow.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ChannelPins.h"
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "model/UserInteraction.h"
#include "model/Version.h"
#include "simulator/SimulationFiles.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/links/ExcelCell.h"
#include "simulator/links/ExcelLinks.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/PanelSettings.h"

#include <QFileInfo>

#include <utility>
#include <vector>

namespace vexa::sim {

namespace {

constexpr int SettingsFormatMajor = 1;
constexpr int SettingsFormatMinor = 4;
constexpr size_t ReservedBytes = 19;
constexpr size_t ApplicationTextSize = 25;
// The block of a J1939 device panel has a fixed length.
constexpr size_t J1939DevicePanelBlockSize = 103;
// Stored GJF2 panel numbers of J1939 device panels.
constexpr int32_t FirstJ1939PanelNumber = 4;
constexpr int32_t LastJ1939PanelNumber = 8;
// A channel value: id, live analog value, live integer value.
constexpr size_t ChannelValueSize = 4 + 4 + 2;

bool HasSimulatedValue(uint8_t kind)
{
    switch (kind) {
    case ctVIN:
    case ctDIN:
    case ctFIN:
    case ctDAC:
    case ctEPOS:
    case ctJAIN:
    case ctJDIN:
        return true;
    default:
        return false;
    }
}

void WriteSmallInt(TFileWriter& Writer, int16_t Value) { FileWriteSmallInt(Writer, Value); }

[[noreturn]] void CannotRead() { throw EReadError("Cannot read from file"); }

// The panels a block holds, in its order: each one's stored type and number,
// at most as many as the panel lookup has places.
std::vector<std::pair<int32_t, int32_t>> ReadStoredPanels(TSeqReader& reader)
{
    const int32_t count = ReadInt32(reader);
    if (count < 0 || count > PanelLookupSize)
        CannotRead();
    std::vector<std::pair<int32_t, int32_t>> stored;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = ReadInt32(reader);
        stored.emplace_back(type, ReadInt32(reader));
    }
    return stored;
}

std::string OmittedLine(TChannelId id)
{
    const uint8_t kind = ChannelIdKind(id);
    const uint8_t number = ChannelIdNumber(id);
    std::string line = ModuleDesignation(ChannelIdModuleId(id)) + ", ";
    line += kind < ChannelKindCount ? ChannelKindAbbrevs[kind] : "?";
    line += ' ' + GetChannelIndexText(kind, number);
    if (kind == ctCOUT || kind == ctDOUT || kind == ctALRM)
        line += number % 2 == 0 ? " Primary" : " Secondary";
    return line + '\r';
}

void Inform(const std::string& text, TMsgKind kind)
{
    CurrentUserInteraction().ShowMessageBox(text, kind, mbOK, 0, 0);
}

} // namespace

std::string TMainWindow::ApplicationText() const
{
    return applInfo_->GetDescription() + ' ' + applInfo_->Version.GetText();
}

bool TMainWindow::WriteSettingsBlock(TFileWriter& Writer)
{
    if (panelList_.empty())
        return false;
    const uint8_t head[] = {0,
                            uint8_t(ProgramVersion.Major()),
                            uint8_t(ProgramVersion.Minor()),
                            uint8_t(SettingsFormatMajor),
                            uint8_t(SettingsFormatMinor),
                            language_};
    Writer.Write(head, sizeof head);
    const uint8_t reserved[ReservedBytes] = {};
    Writer.Write(reserved, sizeof reserved);
    FileWriteShortString(Writer, ApplicationText(), ApplicationTextSize);

    WriteInt32(Writer, int32_t(panelList_.size()));
    for (const TModulePanel* panel : panelList_) {
        WriteInt32(Writer, panel->ModuleType());
        WriteInt32(Writer, panel->ModuleNumber());
    }
    for (TModulePanel* panel : panelList_)
        panel->WriteSettings(Writer);

    excelLinks_->WriteLinks(Writer);

    for (const auto& channel : applInfo_->Channels()) {
        if (!HasSimulatedValue(channel->Kind))
            continue;
        WriteInt32(Writer, channel->GetId());
        WriteInt32(Writer, channel->MeasuredValue);
        WriteSmallInt(Writer, channel->MeasuredInt);
    }
    return true;
}

TModulePanel* TMainWindow::FindStoredPanel(int32_t moduleType, int32_t moduleNumber) const
{
    for (TModulePanel* panel : panelList_)
        if (panel->ModuleType() == moduleType && panel->ModuleNumber() == moduleNumber)
            return panel;
    return nullptr;
}

namespace {

// A stored panel that the application has not: its block is read by a panel
// of its class made for it alone. False when its length is unknown.
bool ReadIntoStandIn(TSeqReader& Reader, TApplInfo& Application, int32_t moduleType, int32_t moduleNumber,
                     int formatVersion)
{
    uint8_t panelType = uint8_t(moduleType);
    int32_t number = moduleNumber;
    switch (moduleType) {
    case mtGJA:
    case mtGJE:
    case mtNuv:
    case mtGJA2:
    case mtGJH:
    case mtWYK8:
        break;
    case mtGJF2:
        if (number >= FirstJ1939PanelNumber && number <= LastJ1939PanelNumber) {
            const auto host = uint8_t(number - J1939PanelNumberOffset);
            // Without its host module the panel cannot be built: its block is passed over.
            if (host >= 4 || !Application.FindModule(MakeModuleId(mtGJF2, host))) {
                Reader.Skip(J1939DevicePanelBlockSize);
                return true;
            }
            TJ1939Panel stand(nullptr, &Application, host);
            stand.ReadSettings(Reader, formatVersion);
            return true;
        }
        break;
    case mtHZ2:
        panelType = mtGJF2;
        number += 10;
        break;
    default:
        return false;
    }
    if (number < 0 || number > 0xFF || PanelLookupIndex(panelType, uint8_t(number)) >= PanelLookupSize)
        return false;
    std::unique_ptr<TModulePanel> stand = MakeModelPanel(panelType, &Application, uint8_t(number));
    if (!stand)
        return false;
    stand->ReadSettings(Reader, formatVersion);
    return true;
}

} // namespace

bool TMainWindow::SkipStoredPanel(TSeqReader& Reader, int32_t moduleType, int32_t moduleNumber, int formatVersion)
{
    return ReadIntoStandIn(Reader, *applInfo_, moduleType, moduleNumber, formatVersion);
}

void TMainWindow::CheckSettingsBlock(std::span<const uint8_t> Block, TApplInfo& Application)
{
    // An empty application reads no block.
    if (Application.IsEmpty())
        return;
    // The panels of the application read their blocks as panels of their
    // classes made for them alone read them: every panel block is read so.
    TSeqReader reader(Block);
    uint8_t marker = 0;
    FileReadByte(reader, marker);
    int formatVersion = ReadFormatVersion.GetNumber();
    if (marker == 0) {
        reader.Skip(2);
        uint8_t version[2];
        reader.Read(version, sizeof version);
        formatVersion = TVersion(version[0], version[1]).GetNumber();
        reader.Skip(1 + ReservedBytes + 1 + ApplicationTextSize);
    } else {
        reader.Skip(ApplicationTextSize);
    }
    const std::vector<std::pair<int32_t, int32_t>> stored = ReadStoredPanels(reader);
    for (const auto& [type, number] : stored)
        if (!ReadIntoStandIn(reader, Application, type, number, formatVersion))
            return; // The reader stops at a panel it cannot place.
    if (formatVersion >= 102) {
        const int32_t links = ReadInt32(reader);
        if (links < 0)
            CannotRead();
        for (int32_t i = 0; i < links; ++i)
            reader.Skip(size_t(ExcelCellRecordSizeOf(formatVersion)));
    }
    // Channel values to the end, each whole.
    while (!reader.AtEnd())
        reader.Skip(ChannelValueSize);
}

void TMainWindow::ReadSettingsBlock(TSeqReader& Reader, const QString& FileName)
{
    if (applInfo_->IsEmpty()) {
        Inform("No application is currently open.\rPlease open an application.", mkInformation);
        return;
    }
    try {
        ApplySettingsBlock(Reader, FileName);
    } catch (const std::exception&) {
        // A block that fails part-way keeps what was read so far: the panels
        // and links are brought up to date with it, as after a whole block.
        for (TModulePanel* panel : panelList_)
            panel->RefreshChannels();
        excelLinks_->AfterSettingsRead();
        throw;
    }
}

void TMainWindow::ApplySettingsBlock(TSeqReader& Reader, const QString& FileName)
{
    std::string storedText;
    uint8_t marker = 0;
    FileReadByte(Reader, marker);
    if (marker == 0) {
        Reader.Skip(2);
        uint8_t version[2];
        Reader.Read(version, sizeof version);
        ReadFormatVersion.SetVersion(version[0], version[1]);
        uint8_t language = 0;
        FileReadByte(Reader, language);
        SetDisplayLanguage(language);
        Reader.Skip(ReservedBytes);
        FileReadShortString(Reader, storedText, ApplicationTextSize);
    } else {
        // No header: the byte read is the length of the application text.
        uint8_t field[1 + ApplicationTextSize] = {marker};
        Reader.Read(field + 1, ApplicationTextSize);
        TSeqReader text(field);
        FileReadShortString(text, storedText, ApplicationTextSize);
    }

    const std::vector<std::pair<int32_t, int32_t>> stored = ReadStoredPanels(Reader);

    // Compared with what the block can hold of the current text (its first
    // bytes in the files' code page), so that settings exported from this
    // application never count as another's; the message names the whole text.
    const QString current = QString::fromStdString(ApplicationText());
    const QString storedName = QString::fromStdString(storedText);
    const bool sameApplication = storedText == TruncateUtf8ToBytes(ApplicationText(), ApplicationTextSize);
    if (FileName.endsWith(QStringLiteral(".iss"), Qt::CaseInsensitive) && !sameApplication &&
        FileName != BackupSettingsPath()) {
        QString text = (QStringLiteral("These settings were exported from\r") + storedName).left(59);
        text = (text + QStringLiteral(" and might not match\r")).left(80);
        Inform((text + current + QLatin1Char('.')).toStdString(), mkInformation);
    }

    const int formatVersion = ReadFormatVersion.GetNumber();
    bool allFound = true;
    bool stopped = false;
    for (const auto& [type, number] : stored) {
        if (TModulePanel* panel = FindStoredPanel(type, number)) {
            panel->ReadSettings(Reader, formatVersion);
            continue;
        }
        allFound = false;
        if (!SkipStoredPanel(Reader, type, number, formatVersion)) {
            // The block's length is unknown: nothing after it can be read.
            Inform("Unknown module type found.\rPlease check for upgrade.", mkInformation);
            stopped = true;
            break;
        }
    }
    if (!allFound)
        Inform("The settings file does NOT match the current developer file.\rSome modules not found.", mkWarning);
    allFound = true;

    std::string omitted;
    if (!stopped) {
        excelLinks_->ReadLinks(Reader, formatVersion, allFound);
        while (!Reader.AtEnd()) {
            const TChannelId id = ReadInt32(Reader);
            const int32_t value = ReadInt32(Reader);
            int16_t integer = 0;
            FileReadSmallInt(Reader, integer);
            if (TChannel* channel = applInfo_->FindChannel(id)) {
                channel->MeasuredValue = value;
                channel->MeasuredInt = integer;
            } else {
                allFound = false;
                omitted += OmittedLine(id);
            }
        }
    }
    for (TModulePanel* panel : panelList_)
        panel->RefreshChannels();
    if (!allFound)
        Inform("The settings file does NOT match the current developer file.\rSome channels have been omitted.\r"
               "The channels are:\r" +
                   omitted,
               mkInformation);
    excelLinks_->AfterSettingsRead();
}

} // namespace vexa::sim
