#pragma once

#include <QObject>
#include <QString>

#include <deque>

class QLocalServer;
class QLocalSocket;

namespace platform {

// Where the local service of that name listens for this user: a socket in the user's runtime
// folder ($XDG_RUNTIME_DIR), made when missing.
QString LocalServicePath(const QString &name);

// A service of the running program that other starts of it hand texts to (the order files the
// desktop opens with it). A message is the text's UTF-8 length as 4 bytes, big-endian, and its
// bytes; the service confirms it with one byte once it has it whole.
class LocalService : public QObject {
    Q_OBJECT
public:
    explicit LocalService(QObject *parent = nullptr);
    ~LocalService() override;

    // Serves under the name; false when another program serves it or no socket can be made.
    // A socket left behind by a program that ended is replaced.
    bool Start(const QString &name);
    void Stop();
    bool Serving() const;

signals:
    // One text, whole. Texts arrive one after the other: the next waits until the receiver of
    // the previous one has returned, also when it runs a modal dialog meanwhile.
    void Received(const QString &text);

private:
    void Accept();
    void Read(QLocalSocket *socket);
    void Deliver();

    QLocalServer *m_server = nullptr;
    std::deque<QString> m_pending;
    bool m_delivering = false;
};

// Hands the text to the program serving the name and waits for its confirmation; false when no
// program serves the name or none confirms in time.
bool SendToService(const QString &name, const QString &text, int timeoutMs = 30000);

enum class HandOverResult {
    Confirmed, // the serving program has the text
    NotServed, // no program serves the name
    Dropped,   // the serving program ended or broke the connection before confirming
};
// The same without a time limit: waits for the confirmation as long as the serving program
// keeps the connection, however busy it is.
HandOverResult HandOver(const QString &name, const QString &text);

} // namespace platform
