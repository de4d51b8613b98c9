#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

namespace brannoc::app::testing {

// Answers every HTTP request on a loopback port with one HTML page, as a game server would;
// paths given their own page get that one.
class OnePageServer : public QObject {
  public:
    explicit OnePageServer(QByteArray page);
    quint16 port() const { return server_.serverPort(); }
    // The page for requests of this path (without the query).
    void AddPage(const QByteArray& path, const QByteArray& page,
                 const QByteArray& contentType = "text/html; charset=utf-8");
    // Every request so far, as its method and target ("GET /style.css"), in order of arrival.
    const QList<QByteArray>& requests() const { return requests_; }
    void ForgetRequests() { requests_.clear(); }

  private:
    void Serve(QTcpSocket* socket);

    QByteArray response_;
    QHash<QByteArray, QByteArray> pages_;
    QList<QByteArray> requests_;
    QTcpServer server_;
};

}  // namespace brannoc::app::testing
