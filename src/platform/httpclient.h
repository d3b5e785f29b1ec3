#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace platform {

// An HTTP client as a single-threaded program uses one: a POST waits for its reply in a local
// event loop. Cookies the server sets are kept for the later requests of the same client.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // A proxy for the requests that follow; QNetworkProxy::NoProxy to go direct.
    void SetProxy(const QNetworkProxy &proxy);

    struct Reply {
        std::optional<QByteArray> body; // none: the request failed, timed out or was cancelled
        QString error;                  // why there is no body
        bool cancelled = false;
    };
    // A reply is a short answer: one longer than this is cut off and refused, not held.
    static constexpr qint64 MaxReplyBytes = 1 << 20;
    // Posts the body and waits at most timeoutMs for the whole reply. `cancel` is asked about
    // twenty times a second; true aborts the request.
    Reply Post(const QUrl &url, const QByteArray &body,
               const QList<QPair<QByteArray, QByteArray>> &headers, int timeoutMs,
               const std::function<bool()> &cancel = {});

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace platform
