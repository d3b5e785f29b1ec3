#include "platform/localservice.h"

#include "platform/filenames.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <array>
#include <functional>
#include <memory>

namespace platform {

namespace {

constexpr char Receipt = '\x06';
constexpr qsizetype HeaderSize = 4;
constexpr quint32 LargestText = 16 * 1024 * 1024; // far beyond any path: anything more is noise
const char *const BufferProperty = "serviceBuffer";

bool Answers(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(1000);
}

} // namespace

QString LocalServicePath(const QString &name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
    return QDir(folder).filePath(name);
}

LocalService::LocalService(QObject *parent) : QObject(parent) {}

LocalService::~LocalService()
{
    Stop();
}

bool LocalService::Start(const QString &name)
{
    Stop();
    const QString path = LocalServicePath(name);
    if (Answers(path))
        return false; // a listen would take the name from the program that serves it
    // the runtime folder is the user's own: the socket needs no access options, whose
    // listen would replace a socket in place
    auto *server = new QLocalServer(this);
    if (!server->listen(path)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError) {
            delete server;
            return false;
        }
        QLocalServer::removeServer(path); // left behind by a program that ended
        if (!server->listen(path)) {
            delete server;
            return false;
        }
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &LocalService::Accept);
    return true;
}

void LocalService::Stop()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool LocalService::Serving() const
{
    return m_server && m_server->isListening();
}

void LocalService::Accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this); // outlives the server when the service stops meanwhile
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        Read(socket);
    }
}

void LocalService::Read(QLocalSocket *socket)
{
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() < HeaderSize) {
        socket->setProperty(BufferProperty, buffer);
        return;
    }
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > LargestText) {
        socket->abort();
        return;
    }
    if (buffer.size() < HeaderSize + static_cast<qsizetype>(length)) {
        socket->setProperty(BufferProperty, buffer);
        return;
    }
    socket->setProperty(BufferProperty, QByteArray());
    m_pending.push_back(DecodeFileName(buffer.mid(HeaderSize, length))); // a path, as named
    socket->write(&Receipt, 1);
    socket->flush();
    // delivered from the event loop, not from inside the socket's own signal
    QMetaObject::invokeMethod(this, &LocalService::Deliver, Qt::QueuedConnection);
}

void LocalService::Deliver()
{
    if (m_delivering)
        return; // the text being delivered takes the others after it
    m_delivering = true;
    const std::unique_ptr<bool, void (*)(bool *)> done(&m_delivering,
                                                       [](bool *on) { *on = false; });
    while (!m_pending.empty()) {
        const QString text = m_pending.front();
        m_pending.pop_front();
        emit Received(text);
    }
}

namespace {

// Sends the text on a connected socket and waits for the receipt, each wait at most waitMs;
// after a wait without it, keepWaiting decides whether to wait again.
HandOverResult SendAndConfirm(QLocalSocket &socket, const QString &text, int waitMs,
                              const std::function<bool()> &keepWaiting)
{
    const QByteArray bytes = EncodeFileName(text); // a name that is no UTF-8 keeps its bytes
    std::array<char, HeaderSize> header{};
    qToBigEndian<quint32>(static_cast<quint32>(bytes.size()), header.data());
    socket.write(header.data(), HeaderSize);
    socket.write(bytes);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(waitMs) &&
            (socket.state() != QLocalSocket::ConnectedState || !keepWaiting()))
            return HandOverResult::Dropped;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(waitMs) &&
            (socket.state() != QLocalSocket::ConnectedState || !keepWaiting()))
            return HandOverResult::Dropped;
    char receipt = 0;
    return socket.read(&receipt, 1) == 1 && receipt == Receipt ? HandOverResult::Confirmed
                                                                : HandOverResult::Dropped;
}

} // namespace

bool SendToService(const QString &name, const QString &text, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(LocalServicePath(name));
    if (!socket.waitForConnected(1000))
        return false;
    return SendAndConfirm(socket, text, timeoutMs, [] { return false; }) ==
           HandOverResult::Confirmed;
}

HandOverResult HandOver(const QString &name, const QString &text)
{
    QLocalSocket socket;
    socket.connectToServer(LocalServicePath(name));
    if (!socket.waitForConnected(1000))
        return HandOverResult::NotServed;
    // a program busy with a long computation reads it when it comes back: as long as it keeps
    // the connection, it is alive, and a second program would handle the text twice
    return SendAndConfirm(socket, text, 200, [] { return true; });
}

} // namespace platform
