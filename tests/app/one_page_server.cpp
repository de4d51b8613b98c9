/*
 * Answers HTTP requests on a loopback port with prepared pages for tests. The constructor listens
 * on any free local port and hands each pending connection to Serve, which joins the request bytes
 * until the blank line ending the headers, records the method and target, and answers with the
 * page stored for the path or else the default page. Responses are built whole by Response
 * beforehand, so both the constructor and AddPage store ready bytes.
 */
#include "one_page_server.h"

#include <QTcpSocket>

namespace brannoc::app::testing {

namespace {

QByteArray Response(const QByteArray& page,
                    const QByteArray& contentType = "text/html; charset=utf-8") {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(page.size()) +
           "\r\nConnection: close\r\n\r\n" + page;
}

}  // namespace

void OnePageServer::AddPage(const QByteArray& path, const QByteArray& page,
                            const QByteArray& contentType) {
    pages_.insert(path, Response(page, contentType));
}

OnePageServer::OnePageServer(QByteArray page) : response_(Response(page)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            Serve(socket);
        }
    });
}

void OnePageServer::Serve(QTcpSocket* socket) {
    // The socket belongs to the server; it goes once the client has the page.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // The partial request lives on the socket as a property, so headers split over several
        // readyRead signals are joined before the end is looked for.
        const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (request.contains("\r\n\r\n")) {
            // "GET /path?query HTTP/1.1"
            const QByteArray target = request.split(' ').value(1);
            requests_.push_back(request.split(' ').value(0) + ' ' + target);
            const QByteArray path =
                target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
            socket->write(pages_.value(path, response_));
            socket->disconnectFromHost();
        }
    });
}

}  // namespace brannoc::app::testing
