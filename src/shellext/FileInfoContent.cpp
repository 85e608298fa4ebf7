// The content of the "File info" page by file type: applications and
// simulator files (.idt, .ist), error/event logs (.ide) and graph logs (.idl)
// through the model's readers, update files (.ido) through their own header
// reader. Nothing is written and no application code is asked for.

#include "shellext/FileInfoContent.h"

#include "model/ApplInfo.h"
#include "model/DateTime.h"
#include "model/GraphInfo.h"
#include "model/MappedFile.h"
#include "model/SeqReader.h"
#include "model/Version.h"
#include "shellext/UpdateFileHeader.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

namespace vexa {

namespace {

// The readers keep process-wide state while they read (the format version
// being read, the graph log's sample interval); pages of several files may be
// made at once.
std::mutex& ReaderLock()
{
    static std::mutex lock;
    return lock;
}

std::string LowerCaseExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The day counts of 1 January 0001 and of the end of 31 December 9999.
constexpr double FirstDay = -693593.0;
constexpr double EndOfLastDay = 2958466.0;

TFileInfoDateField DateField(TDateTime value)
{
    TFileInfoDateField field;
    field.Shown = true;
    if (!std::isfinite(value) || value < FirstDay || value >= EndOfLastDay)
        return field;
    const TDateTimeParts parts = DecodeDateTime(value);
    field.Valid = true;
    field.Date = {parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second};
    return field;
}

void ShowApplication(const TApplInfo& appl, TFileInfoContent& content)
{
    content.Heading = {true, "File is created with"};
    content.Creator = {true, appl.CreatorText};
    content.Description = {true, appl.GetDescription() + " " + appl.Version.GetText()};
    content.Locked = appl.HasApplicationCode();
    content.LastChanged = DateField(appl.LatestChangeDate);
    content.ChangedBy = {true, appl.GetLatestChangeKeyLabel()};
    content.CommentLabel.Shown = true;
    content.Comment = {true, appl.GetComment()};
}

void ReadApplicationFile(const std::string& path, TFileInfoContent& content)
{
    const auto appl = std::make_unique<TApplInfo>();
    appl->LoadFromFile(path, false);
    ShowApplication(*appl, content);
}

// An error/event log: only the application block behind the leading word.
void ReadErrorLogFile(const std::string& path, TFileInfoContent& content)
{
    const auto appl = std::make_unique<TApplInfo>();
    const TMappedFile file(path);
    const std::span<const uint8_t> bytes(file.Data(), file.Size());
    CheckFileHeader(bytes, path, true);
    if (ReadFormatVersion.GetNumber() >= 300) {
        TBufReader reader(bytes);
        reader.Skip(4);
        appl->ReadFromBuffer(reader, false, path);
    } else {
        TSeqReader reader(bytes);
        reader.Skip(4);
        appl->ReadOldFormat(reader, path, false);
    }
    ShowApplication(*appl, content);
}

void ReadGraphLogFile(const std::string& path, const std::string& decimalSeparator, TFileInfoContent& content)
{
    const auto appl = std::make_unique<TApplInfo>();
    const auto graph = std::make_unique<TGraphInfo>();
    graph->ApplInfo = appl.get();
    graph->LoadFromFile(path, false);
    ShowApplication(*appl, content);
    content.LogHeader = {true, graph->Title};
    content.StartTime = DateField(graph->StartTime);
    content.TotalTime = {true, graph->GetDurationText(decimalSeparator)};
    content.LogComment = {true, graph->Comment};
    graph->ApplInfo = nullptr;
}

void ReadUpdateFile(const std::string& path, TFileInfoContent& content)
{
    const TUpdateFileHeader header = ReadUpdateFileHeader(path);
    content.Heading = {true, "File description:"};
    content.Creator = {true, UpdateFileIdentity(header)};
    content.CommentLabel.Shown = true;
    content.Comment = {true, header.Description};
}

// "Error:" and the message under it; what was shown before stays.
void ShowError(TFileInfoContent& content, const char* message) noexcept
{
    try {
        content.CommentLabel = {true, "Error:"};
        content.Comment = {true, message};
    } catch (...) {
        // No memory left even for the message: the page shows what it has.
        content.CommentLabel.Shown = false;
        content.Comment.Shown = false;
    }
}

} // namespace

TFileInfoContent ReadFileInfo(const std::string& path, const std::string& decimalSeparator) noexcept
{
    TFileInfoContent content;
    try {
        content.CommentLabel.Text = "Comment:";
        const std::string extension = LowerCaseExtension(path);
        const std::lock_guard<std::mutex> lock(ReaderLock());
        if (extension == ".idt" || extension == ".ist")
            ReadApplicationFile(path, content);
        else if (extension == ".ide")
            ReadErrorLogFile(path, content);
        else if (extension == ".idl")
            ReadGraphLogFile(path, decimalSeparator, content);
        else if (extension == ".ido")
            ReadUpdateFile(path, content);
    } catch (const std::exception& e) {
        ShowError(content, e.what());
    } catch (...) {
        ShowError(content, "An unexpected problem occured. Please try again.");
    }
    return content;
}

} // namespace vexa
