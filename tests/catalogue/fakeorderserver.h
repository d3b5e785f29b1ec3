#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <functional>
#include <vector>

// An HTTP server on loopback answering as the order server does, or as a proxy in front of it
// would: it records each request and answers with what `answer` makes of it. An answer without
// a status holds the connection open and never replies.
class FakeOrderServer : public QObject {
public:
    struct Request {
        QByteArray method, target; // a proxy is asked for the whole address
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray Header(const QByteArray &name) const
        {
            for (const auto &[key, value] : headers)
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            return {};
        }
        // A form field as the server's form reader decodes it (bytes of the code page).
        QByteArray Field(const QByteArray &name) const
        {
            for (const QByteArray &pair : body.split('&')) {
                const qsizetype equals = pair.indexOf('=');
                if (equals >= 0 && pair.left(equals) == name)
                    return QByteArray::fromPercentEncoding(pair.mid(equals + 1));
            }
            return "<missing>";
        }
    };
    struct Answer {
        int status = 200; // 0: no answer at all
        QByteArray body;
    };

    explicit FakeOrderServer(std::function<Answer(const Request &)> answer)
        : m_answer(std::move(answer))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 Port() const { return m_server.serverPort(); }
    std::vector<Request> requests;

private:
    void Read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.front().trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return; // the body is still coming
        request.body = buffer.mid(end + 4, length);
        m_buffers.remove(socket);
        requests.push_back(request);
        const Answer answer = m_answer(request);
        if (answer.status == 0)
            return; // the server took the request and says nothing
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n"
                      "Content-Type: text/html; charset=windows-1251\r\n"
                      "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n"
                      "Connection: close\r\n\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    std::function<Answer(const Request &)> m_answer;
};
