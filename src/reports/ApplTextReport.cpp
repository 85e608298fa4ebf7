/*
 * Writes an application as a text report and saves it to a file. WriteReport emits the
 * application's own fields, then every module and every channel through their own WriteReport
 * overloads. ExportText builds the whole report in memory, checks that the file can be written,
 * and writes it through SaveFileSafely. Any write or file error comes back as one "Cannot save
 * file" message.
 */
#include "reports/ApplTextReport.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/CheckFileWritable.h"
#include "model/CommonTexts.h"
#include "model/Exceptions.h"
#include "model/Module.h"
#include "model/SafeSave.h"
#include "model/SystemError.h"
#include "reports/ChannelReport.h"
#include "reports/ModuleReport.h"
#include "reports/TextReport.h"

#include <cerrno>

namespace vexa {

namespace {

std::string SaveFailureText(const std::string& fileName, const std::string& reason)
{
    // For example, "a.txt" and "Disk full" give: Cannot save file "a.txt". Disk full.
    return "Cannot save file \"" + fileName + "\". " + reason + ".";
}

} // namespace

void WriteReport(const TApplInfo& applInfo, TTextReport& report)
{
    report.Text("Application description=", applInfo.Description);
    report.Text("Application version=", applInfo.Version.GetText());
    report.Text("Comment=", applInfo.Comment);
    report.Text("Latest change, key id=", applInfo.LatestChangeKeyId);
    report.Text("Latest change, key label=", applInfo.LatestChangeKeyLabel);
    report.Date("Latest change, date and time=", applInfo.LatestChangeDate);
    report.Text("Language 1=", TableText(LanguageNames, applInfo.Language1));
    report.Text("Language 2=", TableText(LanguageNames, applInfo.Language2));
    // Only a stored 0 prints "Language 1"; every other value prints "Language 2".
    report.Int("Default language=Language ", applInfo.DefaultLanguage == 0 ? 1 : 2);
    for (const auto& module : applInfo.Modules())
        WriteReport(*module, report);
    for (const auto& channel : applInfo.Channels())
        WriteReport(*channel, report);
}

void ExportText(const TApplInfo& applInfo, const std::string& fileName, const TReportLocale& locale)
{
    // The report is built in full before any check or write.
    TTextReport report(locale);
    WriteReport(applInfo, report);
    CheckFileWritable(fileName);
    std::string reason;
    try {
        SaveFileSafely(fileName, [&](TFileWriter& file) {
            try {
                // Cleared so that a value left over from an earlier call is not taken as this
                // write's reason.
                errno = 0;
                file.Write(report.Bytes().data(), report.Bytes().size());
                file.Flush();
            } catch (const EWriteError&) {
                // The system's reason, taken before anything else can change it.
                if (errno != 0)
                    reason = SystemErrorText(errno);
                throw;
            }
        });
    } catch (const EWriteError& failure) {
        // The system's reason wins; without one, the reason is derived from the exception's
        // message and the file name.
        throw EWriteError(
            SaveFailureText(fileName, reason.empty() ? WriteFailureReason(failure.Message(), fileName) : reason));
    } catch (const EFileError& failure) {
        // Other file errors get their reason from their own message.
        throw EFileError(SaveFailureText(fileName, WriteFailureReason(failure.Message(), fileName)));
    }
}

} // namespace vexa
