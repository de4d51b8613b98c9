#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>

namespace brannoc::app::testing {

// Answers every HTTP request on a loopback port with one HTML page, as a game server would;
// paths given their own page get that one.
class OnePageServer : public QObject {
  public:
    explicit OnePageServer(QByteArray page);
    quint16 port() const { return server_.serverPort(); }
    // The page for requests of this path (without the query).
    void AddPage(const QByteArray& path, const QByteArray& page);

  private:
    void Serve(QTcpSocket* socket);

    QByteArray response_;
    QHash<QByteArray, QByteArray> pages_;
    QTcpServer server_;
};

}  // namespace brannoc::app::testing
