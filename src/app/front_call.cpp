#include "app/front_call.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLocalSocket>

namespace brannoc::app {

namespace {

constexpr int kAnswerWaitMs = 3000;
constexpr char kFront[] = "front\n";
constexpr char kDone[] = "done\n";
constexpr char kSocketName[] = "brannoc.socket";
// A socket's path and its terminating zero must fit sun_path.
constexpr qsizetype kLongestPath = sizeof(sockaddr_un::sun_path) - 1;

// A folder of this user's that no one else may enter: no one else can make a name in it.
bool PrivateFolder(const QString& path) {
    struct stat status {};
    return !path.isEmpty() && lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// Whether the process at the other end of a connected local socket runs as this user.
bool SameUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return descriptor >= 0 &&
           getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == geteuid();
}

bool Fits(const QString& path) {
    return QFile::encodeName(path).size() <= kLongestPath;
}

}  // namespace

QString FrontCall::ServerName(const QString& dataFolder) {
    const QDir folder(dataFolder);
    QString real = folder.canonicalPath();
    if (real.isEmpty()) {
        real = folder.absolutePath();
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (PrivateFolder(runtime)) {
        const QByteArray hash =
            QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex();
        const QString inRuntime =
            runtime + QStringLiteral("/brannoc-") + QString::fromLatin1(hash.left(24));
        if (Fits(inRuntime)) {
            return inRuntime;
        }
    }
    // Beside the folder's lock: whoever may make names there may take the folder anyway.
    const QString besideLock = real + QLatin1Char('/') + QLatin1String(kSocketName);
    return Fits(besideLock) ? besideLock : QString();
}

bool FrontCall::AskRunningWindow(const QString& dataFolder) {
    const QString name = ServerName(dataFolder);
    if (name.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    // A socket of another user's is never told anything, nor believed.
    if (!socket.waitForConnected(kAnswerWaitMs) || !SameUser(socket.socketDescriptor())) {
        return false;
    }
    socket.write(kFront);
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerWaitMs)) {
            return false;
        }
    }
    return socket.readLine() == kDone;
}

FrontCall::FrontCall(const QString& dataFolder) {
    const QString name = ServerName(dataFolder);
    if (name.isEmpty()) {
        problem_ = QStringLiteral("no socket path fits for the data folder %1").arg(dataFolder);
    } else {
        QLocalServer::removeServer(name);
        // Only this user may ask.
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_.listen(name)) {
            problem_ = QStringLiteral("the window can't listen at %1 (%2)")
                           .arg(name, server_.errorString());
        }
    }
    if (!problem_.isEmpty()) {
        qWarning().noquote() << "Brannoc: a second start can't bring this window to the front:"
                             << problem_;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            if (!SameUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    return;
                }
                if (socket->readLine() == kFront) {
                    emit frontWanted();
                    socket->write(kDone);
                }
                socket->disconnectFromServer();
            });
        }
    });
}

}  // namespace brannoc::app
