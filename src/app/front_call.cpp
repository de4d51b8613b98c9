#include "app/front_call.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace brannoc::app {

namespace {

constexpr int kAnswerWaitMs = 3000;
constexpr char kFront[] = "front\n";
constexpr char kDone[] = "done\n";

}  // namespace

QString FrontCall::ServerName(const QString& dataFolder) {
    const QByteArray path = QDir(dataFolder).canonicalPath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("brannoc-") + QString::fromLatin1(hash.left(24));
}

bool FrontCall::AskRunningWindow(const QString& dataFolder) {
    QLocalSocket socket;
    socket.connectToServer(ServerName(dataFolder));
    if (!socket.waitForConnected(kAnswerWaitMs)) {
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
    QLocalServer::removeServer(name);
    // Only this user may ask.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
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
