#pragma once
// The blink of the status bar's simulator field after a file notice: eight
// rounds of 100 ms, the picture hidden in the even ones, so that it ends shown.
// It runs on a timer: the program goes on meanwhile. A new blink starts over.

#include <QObject>
#include <QTimer>

#include <functional>

namespace vexa {

class TSimulatorLedBlink : public QObject {
    Q_OBJECT

public:
    static constexpr int Rounds = 8;
    static constexpr int RoundMs = 100;

    explicit TSimulatorLedBlink(std::function<void(bool hidden)> show, QObject* parent = nullptr);

    void Start();
    bool Running() const { return timer_.isActive(); }

private:
    void Step();

    std::function<void(bool)> show_;
    QTimer timer_;
    int round_ = 0;
};

} // namespace vexa
