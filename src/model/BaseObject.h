#pragma once
// The logic objects that describe a channel's function. Four classes exist: the
// analog object (controlling and limiting lists), the digital object (activating,
// blocking and locking lists) and one step of the analog or digital math chain.
// The tool only edits, stores, transfers and shows them; the master evaluates them.

#include "model/ChannelOwner.h"
#include "model/Identities.h"
#include "model/StatusColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class TBufReader;
class TFileWriter;
class TIDPMsg;
class TSeqReader;

class TBaseObject {
public:
    virtual ~TBaseObject() = default;

    // A new object of the same class equal to this one (through Assign).
    virtual std::unique_ptr<TBaseObject> CreateCopy() const = 0;
    // Copies the stored fields (not Value and Status). The source must be of
    // the same class; another class raises std::invalid_argument.
    virtual void Assign(const TBaseObject& source) = 0;

    virtual bool UsesChannel(TChannelId id) const = 0;
    // Appends the id of every channel UsesChannel would answer true for (an
    // id may come more than once; unset references add NoChannelId or ids of
    // no channel, which callers pass over).
    virtual void CollectUsedChannels(std::vector<TChannelId>& ids) const = 0;
    virtual void ReplaceChannelRef(TChannelId oldId, TChannelId newId) = 0;

    // The record of the current file generation.
    virtual void WriteToFile(TFileWriter& file) const = 0;
    // The record of the old file generation; ReadFormatVersion selects the
    // optional fields. A short read raises EReadError.
    virtual void ReadFixed(TSeqReader& file) = 0;
    // The current record from a mapped file; a short read raises EStreamReadError.
    virtual void ReadFromBuffer(TBufReader& data) = 0;

    // Writes the protocol form at pos and advances pos past it.
    virtual void PutToMsg(TIDPMsg& msg, int32_t& pos) const = 0;
    // Reads the protocol form at pos (its layout may depend on
    // ConnectedIdpVersion) and advances pos. An object that does not lie
    // wholly within the message's data raises ECommError "Invalid data"
    // and leaves the object unchanged.
    virtual void GetFromMsg(const TIDPMsg& msg, int32_t& pos) = 0;

    // Field-by-field comparison of the stored fields; false for another class.
    virtual bool IsEqual(const TBaseObject& other) const = 0;

    // The live value as text, empty while the status is below 64; numbers
    // with the given decimal separator.
    virtual std::string GetValueText(std::string_view decimalSeparator) const = 0;
    TStatusColor GetStatusColor() const { return StatusColorOf(Status); }
    // One line that describes the object. Channels are looked up in the given
    // application, or in the current one when it is nullptr; numbers are
    // written with the given decimal separator (the reader's locale's).
    virtual std::string GetDescription(const TChannelOwner* appl = nullptr,
                                       std::string_view decimalSeparator = ".") const = 0;

    // True for analog and digital objects made by the system; stored, never
    // sent or compared.
    bool Flag = false;
    // Live value measured on the master: 24.8 fixed point (analog object), the
    // bits of a 32-bit float (analog math step) or a truth value. Never stored.
    int32_t Value = 0;
    // Status code of the live value (0 = not evaluated). Never stored.
    uint8_t Status = 0;

protected:
    TBaseObject() = default;
    TBaseObject(const TBaseObject&) = default;
    TBaseObject& operator=(const TBaseObject&) = default;
};

} // namespace vexa
