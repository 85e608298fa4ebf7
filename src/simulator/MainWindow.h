#pragma once
// TMainWindow of the simulator (not the development tool's class of that
// name): the scroll box that will hold the module panels, and the status bar
// with the CAN traffic bar, the CAN light and the CAN state. Creating it starts
// the CAN interface; the receive thread is created with it and started by the
// program once everything is ready (StartCanThread). The simulation engine
// lives as long as the window: the thread routes every frame to it and runs its
// watchdogs. Destroying it ends the thread and writes the window's placement.

#include <QMainWindow>
#include <QString>

#include <memory>

class QScrollArea;

namespace vexa::sim {

class TSimStatusBar;
class TThreadCAN;
class TVEXAsystem;

inline constexpr const char* SimulatorTitle = "VEXAsimulate";

class TMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    QString Title() const { return title_; }
    TSimStatusBar* StatusBar() const { return statusBar_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    TThreadCAN* CanThread() const { return canThread_.get(); }
    TVEXAsystem* Engine() const { return engine_.get(); }

    // The state of the interface and its text in the CAN panel.
    void SetCanState(int state, const QString& text);
    void ShowCanStatus(const QString& text);
    void ShowCanTraffic(int level);
    void ShowApplicationText(const QString& text);
    int CanState() const { return canState_; }
    int TrafficLevel() const { return trafficLevel_; }

    // Starts a run of the receive thread.
    void StartCanThread();
    // A left click on the CAN light: stop, or reset and start (reopening a
    // closed interface, and starting the thread when it does not run).
    void CanLightClick();
    // The number of poll requests the thread has made.
    int PollRequests() const { return pollRequests_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartCan();
    void OnCanTraffic(int level, int run);
    void OnCanStatus(const QString& text, int run);
    void OnPollRequest(int run);
    void FitHintPanel();
    QString HintOf(int panel) const;
    void WriteSettings();

    QString title_;
    TSimStatusBar* statusBar_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    std::unique_ptr<TVEXAsystem> engine_;
    std::unique_ptr<TThreadCAN> canThread_;
    int canState_ = 2;
    int trafficLevel_ = 0;
    int pollRequests_ = 0;
};

} // namespace vexa::sim
