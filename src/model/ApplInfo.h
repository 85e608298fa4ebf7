#pragma once
// TApplInfo: one application. Its header (application code, description,
// version, comment, latest change, languages, flags), its modules sorted by
// module id, its channels sorted by sort key with a lookup that finds a channel
// by its identity in constant time, and the channels selected for measuring.
// The file forms (both generations) are in ApplInfoFile.cpp.

#include "model/AppCodeTable.h"
#include "model/AppError.h"
#include "model/BufReader.h"
#include "model/ChannelOwner.h"
#include "model/DateTime.h"
#include "model/Identities.h"
#include "model/Version.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vexa {

class TChannel;
class TFileWriter;
class TModule;
class TSeqReader;

class TApplInfo : public TChannelOwner {
public:
    // Bounds of the lookup: every identity a channel may have.
    static constexpr unsigned LookupKinds = 39;
    static constexpr unsigned LookupModuleTypes = 11;
    static constexpr unsigned LookupModuleNumbers = 5;
    static constexpr unsigned LookupNumbers = 64;
    // The "any kind" value of CountUsedChannels.
    static constexpr uint8_t AnyKind = 39;

    TApplInfo();
    ~TApplInfo() override;
    TApplInfo(const TApplInfo&) = delete;
    TApplInfo& operator=(const TApplInfo&) = delete;

    // Empties the application: header texts, version, code, languages, modules,
    // channels, measured list and the last check's findings; keeps FileName,
    // FileFormatVersion and CreatorText. Saved and Sent become true.
    // OnClearing is told first, while everything still exists.
    void Clear();
    // Clear, then a copy of Source's header, modules and channels. A copy that
    // holds modules is neither saved nor sent.
    bool Assign(const TApplInfo& source);

    // Modules, sorted by module id.
    void AddModule(std::unique_ptr<TModule> module);
    TModule* AddModule(TModuleId id);
    void RemoveModule(TModule* module);
    TModule* ChangeModuleId(TModule* module, TModuleId newId);
    TModule* FindModule(TModuleId id) const override;
    TModule* FindModuleByType(unsigned moduleType, unsigned moduleNumber) const;
    TModule* GetModule(uint16_t index) const;
    size_t GetModuleCount() const { return modules_.size(); }
    uint16_t CountModulesOfType(unsigned moduleType) const;
    TModule* GetMasterModule() const;
    // The master module's type, 11 without one.
    uint8_t GetMasterType() const;
    const std::vector<std::unique_ptr<TModule>>& Modules() const { return modules_; }

    // Channels, sorted by sort key (equal keys in the order of adding).
    // AddChannel raises std::out_of_range for an identity outside the lookup.
    TChannel* AddChannel(std::unique_ptr<TChannel> channel);
    void RemoveChannel(TChannel* channel);
    TChannel* MoveChannel(TChannel* channel, TChannelId newId);
    // The lookup entry; none outside the lookup's bounds.
    TChannel* LookupChannel(unsigned kind, unsigned moduleType, unsigned number, unsigned moduleNumber) const;
    // None for a kind above 38, a type above 10, a module number above 3 or a
    // number above 63, or when no channel has that identity.
    TChannel* FindChannel(TChannelId id) const override;
    TChannel* GetChannel(uint16_t index) const;
    size_t GetChannelCount() const { return channels_.size(); }
    const std::vector<std::unique_ptr<TChannel>>& Channels() const { return channels_; }
    uint16_t CountChannelsOfKind(unsigned kind) const;
    // The count as a truth value; held at 255 so that 256 channels never read as none.
    uint8_t HasChannelOfKind(unsigned kind) const
    {
        const uint16_t count = CountChannelsOfKind(kind);
        return static_cast<uint8_t>(count > 255 ? 255 : count);
    }
    // The channels of the module of that kind (AnyKind: of any kind); with
    // countBlocked (and a real kind) plus one for every number of the kind
    // whose pin another channel uses. A full count: a master holds more than
    // 255 channels.
    int CountUsedChannels(TModuleId moduleId, uint8_t kind, bool countBlocked) const;
    bool HasChannelsAbove(unsigned kind, unsigned moduleType, unsigned number, unsigned moduleNumber) const;
    // Whether a channel uses the channel or keeps a reference to it
    // (TChannel::KeepsChannel): what holds a channel back from removal.
    bool IsChannelReferenced(const TChannel* channel, bool includeSelf) const;
    // The id of a channel of another kind on the same module that uses one of
    // the identity's pins, or 0.
    TChannelId FindChannelOnSamePin(TChannelId id) const;
    bool IsEmpty() const { return modules_.empty() && channels_.empty(); }
    // After an edit: neither saved nor the same as in the master.
    void MarkChanged() { Saved = false; Sent = false; }

    // Objects in the lists of one type over all states of every channel, and
    // the math steps of state 0.
    int CountControllingPlusObjects() const { return CountObjects(0); }
    int CountLimitingPlusObjects() const { return CountObjects(1); }
    int CountControllingMinusObjects() const { return CountObjects(2); }
    int CountLimitingMinusObjects() const { return CountObjects(3); }
    int CountActivatingObjects() const { return CountObjects(4); }
    int CountBlockingObjects() const { return CountObjects(5); }
    int CountLockingObjects() const { return CountObjects(6); }
    int CountAnaMathObjects() const { return CountObjects(7); }
    int CountDigMathObjects() const { return CountObjects(8); }

    // Channels selected for measuring, sorted by sort key.
    void AddMeasuredChannel(TChannel* channel);
    void RemoveMeasuredChannel(TChannel* channel);
    void ClearMeasuredChannels();
    void CollectMeasuredChannels();
    const std::vector<TChannel*>& MeasuredChannels() const { return measured_; }

    // The application check (ApplCheck.cpp): fills Errors and Warnings anew
    // and counts the current outputs.
    void CheckApplication();
    // The shared-pin rule for every module of one type.
    void CheckPinConflicts(uint8_t moduleType);

    // Header.
    bool HasApplicationCode() const;
    const std::string& GetDescription() const { return Description; }
    const std::string& GetComment() const { return Comment; }
    const std::string& GetLatestChangeKeyId() const { return LatestChangeKeyId; }
    const std::string& GetLatestChangeKeyLabel() const { return LatestChangeKeyLabel; }
    void SetDescription(const std::string& text);
    void SetComment(const std::string& text);
    void SetVersion(const TVersion& version);
    void SetAllowFunctionTab(bool value);
    uint8_t GetDefaultLanguage() const override { return DefaultLanguage; }

    // The application file (ApplInfoFile.cpp). The readers empty the
    // application first and leave it empty after any failure; fileName only
    // serves the messages.
    void LoadFromFile(const std::string& fileName, bool checkCode);
    // The same from the bytes of a whole application file; returns the number
    // of bytes the application block took (what follows it is not read).
    size_t LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName, bool checkCode);
    // A block of format 3.00 and later at the reader's position; the reader
    // ends behind the block.
    void ReadFromBuffer(TBufReader& data, bool checkCode, const std::string& fileName);
    // A block of formats 1.15 to 2.99 at the reader's position.
    void ReadOldFormat(TSeqReader& file, const std::string& fileName, bool checkCode);
    // Writes the block (format 3.15) at the writer's position. It does not mark
    // the application saved: a block written into a log or a backup is not a
    // save of the document.
    void WriteToFile(TFileWriter& file, const std::string& fileName);
    // Saves the application file atomically, keeping the previous version as
    // ".id%"; sets Saved.
    void SaveToFile(const std::string& fileName);

    // Header fields, read and written directly by the file, the transfers and
    // the dialogs.
    std::string OldCodeText;
    std::string Description;
    TVersion Version;
    std::string Comment;
    bool AllowFunctionTab = true;
    std::string LatestChangeKeyId;
    std::string LatestChangeKeyLabel;
    TDateTime LatestChangeDate = 0;
    std::string FileName;
    TVersion FileFormatVersion{3, 15};
    std::function<void(const std::string&)> OnMessage;
    // A move replaced a channel object by a new one (the old one goes right
    // after): whoever holds channels by pointer re-points them here.
    std::function<void(const TChannel* old, TChannel* replacement)> OnChannelReplaced;
    // The application is about to empty itself (every replacement of it by
    // another, read or received, starts so): its channels and modules still
    // exist, and are freed right after. Whoever holds one by pointer lets go
    // of it here, and takes the new ones once the replacement is done.
    std::function<void()> OnClearing;
    // A channel is about to be removed (Delete, Cut, the old place of a move):
    // it still exists and is freed right after. Whoever holds it by pointer
    // lets go of it here.
    std::function<void(const TChannel* channel)> OnChannelRemoving;
    uint8_t Language1 = 0;
    uint8_t Language2 = 0;
    uint8_t DefaultLanguage = 0;
    bool Saved = true;
    bool Sent = true;
    int32_t CurrentOutputCount = 0;
    // Results of the last check, in the order the rules found them.
    std::vector<TAppError> Errors;
    std::vector<TAppWarning> Warnings;
    TAppCodeTransform CodeTransform{};
    std::string CreatorText;

private:
    static size_t LookupIndex(unsigned kind, unsigned moduleType, unsigned moduleNumber, unsigned number);
    static bool InLookup(TChannelId id);
    TChannel*& LookupSlot(TChannelId id);
    int CountObjects(uint8_t listType) const;
    void ReadWholeBlock(const std::function<void()>& readBlock);
    void ReadBlock(TBufReader& data, bool checkCode, const std::string& fileName);
    void ReadOldBlock(TSeqReader& file, const std::string& fileName, bool checkCode);
    void AddReadModule(std::unique_ptr<TModule> module, const std::string& fileName);

    std::vector<std::unique_ptr<TModule>> modules_;
    std::vector<std::unique_ptr<TChannel>> channels_;
    std::vector<TChannel*> measured_;
    std::vector<TChannel*> lookup_;
};

// The application the tool works on (created by the main window; none before).
TApplInfo* CurrentApplInfo();
void SetCurrentApplInfo(TApplInfo* applInfo);

} // namespace vexa
