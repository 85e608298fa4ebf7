#pragma once
// An in-process port for tests: what the link writes reaches a peer (the
// master-module emulator) and what the peer sends reaches the link, both after
// the time the bytes take on the line, on a virtual clock. Bytes sent at a rate
// other than the receiver's are lost, as a real line garbles them.

#include "link/LinkPort.h"
#include "link/VirtualClock.h"

#include <deque>
#include <vector>

namespace vexa {

// The other end of the fake line.
class TFakePortPeer {
public:
    virtual ~TFakePortPeer() = default;
    virtual void ReceiveFromTool(const std::vector<uint8_t>& bytes) = 0;
    virtual int32_t PeerBaudRate() const = 0;
};

class TFakeLinkPort : public TLinkPort {
    Q_OBJECT
public:
    struct TWrite {
        int64_t TimeUs;     // when the first byte went out
        int32_t BaudRate;
        std::vector<uint8_t> Bytes;
    };
    struct TBaudChange {
        int64_t TimeUs;
        int32_t BaudRate;
    };

    explicit TFakeLinkPort(TVirtualClock& clock, QObject* parent = nullptr);

    // Port
    QString PortName() const override { return name_; }
    void SetPortName(const QString& name) override { name_ = name; }
    TPortOpenResult Open(QString& errorText) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    bool Dsr() const override { return open_ && dsr_; }
    int32_t BaudRate() const override { return baud_; }
    void SetBaudRate(int32_t rate) override;
    bool WriteSlowly(std::span<const uint8_t> bytes, int gapMicroseconds, QString& errorText) override;
    void Drain() override;
    size_t BytesAvailable() const override { return input_.size(); }
    size_t Read(uint8_t* buffer, size_t count) override;
    void FlushInput() override { input_.clear(); }
    void ArmTimer(uint32_t milliseconds) override;
    void DisarmTimer() override;
    bool TimerArmed() const override { return timer_ != 0; }
    int64_t NowMs() const override { return clock_.NowUs() / 1000; }
    void WaitUntil(const std::function<bool()>& done) override;
    void WaitFor(uint32_t milliseconds) override;
    bool WaitForInput(uint32_t milliseconds, const std::function<bool()>& stop) override;
    bool SetRts(bool on) override;

    // Test controls
    TVirtualClock& Clock() { return clock_; }
    void SetPeer(TFakePortPeer* peer) { peer_ = peer; }
    // The peer's bytes, on the line from now on at the peer's rate.
    void SendToTool(const std::vector<uint8_t>& bytes, int32_t peerRate);
    // The result of the next opens (Opened unless set).
    void SetOpenResult(TPortOpenResult result) { openResult_ = result; }
    void FailWrites(bool fail) { failWrites_ = fail; }
    // The next write reaches the peer garbled (its last byte changed, so that
    // its checksum does not fit); Writes() keeps what was written.
    void GarbleNextWrite() { garbleNextWrite_ = true; }
    // A line error noticed after the given time.
    void InjectLineError(int64_t afterUs);
    // A break on the line noticed after the given time.
    void InjectBreak(int64_t afterUs);
    // The level the peer holds the DSR line at (raised unless set).
    void SetDsr(bool on);
    // The port disappears (a device unplugged) after the given time.
    void InjectClose(int64_t afterUs);

    const std::vector<TWrite>& Writes() const { return writes_; }
    // When bytes of the peer came in (one entry for each block handed on).
    const std::vector<int64_t>& ArrivalTimes() const { return arrivals_; }
    const std::vector<TBaudChange>& BaudChanges() const { return baudChanges_; }
    bool Rts() const { return rts_; }
    // Called with every change of the RTS line (the peer may watch it).
    std::function<void(bool on)> OnRtsChanged;

private:
    int64_t ByteTimeUs(int32_t rate) const;

    TVirtualClock& clock_;
    TFakePortPeer* peer_ = nullptr;
    QString name_ = QStringLiteral("fake");
    bool open_ = false;
    bool failWrites_ = false;
    bool garbleNextWrite_ = false;
    bool dsr_ = true;
    bool rts_ = false;
    TPortOpenResult openResult_ = TPortOpenResult::Opened;
    int32_t baud_ = 9600;
    std::deque<uint8_t> input_;
    int64_t outLineFreeUs_ = 0;
    int64_t inLineFreeUs_ = 0;
    TVirtualClock::TEventId timer_ = 0;
    std::vector<TWrite> writes_;
    std::vector<int64_t> arrivals_;
    std::vector<TBaudChange> baudChanges_;
};

} // namespace vexa
