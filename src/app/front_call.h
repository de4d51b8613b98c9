#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace brannoc::app {

// One window per data folder: the window that holds the folder listens on a local socket named
// after it, and a second start on the same folder asks it to come to the front instead of
// opening a window of its own.
class FrontCall : public QObject {
    Q_OBJECT
  public:
    // The local socket's name for a data folder: the same for every spelling of its path.
    static QString ServerName(const QString& dataFolder);

    // Asks the window holding dataFolder to come to the front; true once it has answered.
    static bool AskRunningWindow(const QString& dataFolder);

    // Listens for later starts on dataFolder; only the holder of the folder's lock calls it, so
    // a socket left by a window that crashed is taken over.
    explicit FrontCall(const QString& dataFolder);

  signals:
    void frontWanted();

  private:
    QLocalServer server_;
};

}  // namespace brannoc::app
