#pragma once

#include <QByteArray>
#include <QTcpServer>

namespace brannoc::app::testing {

// Answers every HTTP request on a loopback port with one HTML page, as a game server would.
class OnePageServer : public QObject {
  public:
    explicit OnePageServer(QByteArray page);
    quint16 port() const { return server_.serverPort(); }

  private:
    void Serve(QTcpSocket* socket);

    QByteArray response_;
    QTcpServer server_;
};

}  // namespace brannoc::app::testing
