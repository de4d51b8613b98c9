#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace brannoc::app {

// One window per data folder: the window that holds the folder listens on a local socket named
// after it, and a second start on the same folder asks it to come to the front instead of
// opening a window of its own. The socket lives where only the user can make names (the
// user's runtime folder, else the data folder beside its lock), and each side talks only to a
// process of its own user.
class FrontCall : public QObject {
    Q_OBJECT
  public:
    // The local socket's path for a data folder: the same for every spelling of its path. In
    // $XDG_RUNTIME_DIR when that is a folder of this user's that no one else may enter, else in
    // the data folder; empty when neither path fits a socket's address.
    static QString ServerName(const QString& dataFolder);

    // Asks the window holding dataFolder to come to the front; true once a window of this user
    // has answered.
    static bool AskRunningWindow(const QString& dataFolder);

    // Listens for later starts on dataFolder; only the holder of the folder's lock calls it, so
    // a socket left by a window that crashed is taken over.
    explicit FrontCall(const QString& dataFolder);

    // Why the window can't be called to the front (empty while it listens).
    const QString& problem() const { return problem_; }

  signals:
    void frontWanted();

  private:
    QLocalServer server_;
    QString problem_;
};

}  // namespace brannoc::app
