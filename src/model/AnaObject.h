#pragma once
// The analog object of the controlling and limiting lists: it maps the value of
// an input channel linearly from In1..In2 to Out1..Out2 (percent, 100.00 = 25600).
// Each limit is a constant or another channel.

#include "model/ObjectClass.h"
#include "model/ValueRec.h"

#include <tuple>

namespace vexa {

class TAnaObject final : public TObjectClass<TAnaObject> {
public:
    TAnaObject();

    void WriteToFile(TFileWriter& file) const override;
    void ReadFixed(TSeqReader& file) override;
    void ReadFromBuffer(TBufReader& data) override;
    void PutToMsg(TIDPMsg& msg, int32_t& pos) const override;
    void GetFromMsg(const TIDPMsg& msg, int32_t& pos) override;
    std::string GetValueText(std::string_view decimalSeparator) const override;
    std::string GetDescription(const TChannelOwner* appl = nullptr,
                               std::string_view decimalSeparator = ".") const override;

    TChannelId InputChannel = -1;
    // Outside the input range: true = freeze the value, false = return (to zero
    // in a controlling list, to 100 in a limiting list).
    bool Freeze = true;
    TValueRec In1;
    TValueRec In2;
    TValueRec Out1;
    TValueRec Out2;

    static constexpr int FileRecordSize = 26;
    static constexpr int MsgSize = 30;
    // Masters below protocol 4.00 send the object without the Freeze word.
    static constexpr int OldMsgSize = 28;

private:
    friend class TObjectClass<TAnaObject>;
    static constexpr bool KeepsFlag = true;
    template <class Self>
    static auto StoredFields(Self& o)
    {
        return std::tie(o.InputChannel, o.Freeze, o.In1, o.In2, o.Out1, o.Out2);
    }
    template <class Self>
    static auto ChannelReferences(Self& o)
    {
        return std::tie(o.InputChannel, o.In1, o.In2, o.Out1, o.Out2);
    }
};

// How the channel editor pictures an analog object and how the text report
// names its mode: 0 input channel not found, 1 freeze, 2 return, 3 digital input.
enum TAnaObjectMode : uint8_t { aomUndefined = 0, aomFreeze = 1, aomReturn = 2, aomDigital = 3 };
TAnaObjectMode GetAnaObjectMode(const TAnaObject& object, const TChannelOwner* appl = nullptr);

} // namespace vexa
