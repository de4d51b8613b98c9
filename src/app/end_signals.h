#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace brannoc::app {

// SIGTERM (a desktop logout or shutdown), SIGHUP (the terminal went away) and SIGINT (Ctrl+C)
// end the program as closing its window does, so that the mage being played keeps its history.
// One instance per process: the signal handlers write into its pipe, read in the event loop.
class EndSignals : public QObject {
    Q_OBJECT
  public:
    EndSignals();
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  signals:
    void endWanted(int signalNumber);

  private:
    void ReadSignal();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace brannoc::app
