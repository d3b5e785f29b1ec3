/*
 * Turns Qt's asynchronous network request into a blocking call. Post starts the request and runs a
 * local event loop until the reply finishes, grows too long, misses its deadline or is cancelled.
 * The signal handlers only set flags, gather bytes and quit the loop; the code after the loop
 * reads the flags to choose between body and error. The one network manager carries proxy and
 * cookies from one Post to the next.
 */
#include "platform/httpclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

namespace {

constexpr int CancelPollMs = 50; // a click on Cancel is taken within a twentieth of a second

} // namespace

HttpClient::HttpClient() : m_manager(std::make_unique<QNetworkAccessManager>())
{
    // Without an explicit proxy setting the manager would follow the application-wide one.
    m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

HttpClient::~HttpClient() = default;

void HttpClient::SetProxy(const QNetworkProxy &proxy)
{
    m_manager->setProxy(proxy);
}

HttpClient::Reply HttpClient::Post(const QUrl &url, const QByteArray &body,
                                   const QList<QPair<QByteArray, QByteArray>> &headers,
                                   int timeoutMs, const std::function<bool()> &cancel)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // a redirect would resend the users' passwords somewhere else
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(m_manager->post(request, body));

    QEventLoop loop;
    bool timedOut = false;
    bool cancelled = false;
    bool overLong = false;
    QByteArray received; // drained as it comes: the reply's own buffer never holds more
    // Exactly the limit is still accepted. With 1,000,000 bytes received, 48,576 more fit into
    // 1,048,576. An announced length above the limit is refused as soon as the headers are in.
    const auto takeOrRefuse = [&] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > MaxReplyBytes)
            overLong = true;
        else if (reply->bytesAvailable() > MaxReplyBytes - received.size())
            overLong = true;
        else
            received += reply->readAll();
        if (overLong)
            loop.quit();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, takeOrRefuse);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, takeOrRefuse);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    deadline.start(timeoutMs);
    QTimer poll;
    if (cancel) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (cancel()) {
                cancelled = true;
                loop.quit();
            }
        });
        poll.start(CancelPollMs);
    }
    // A reply already finished has sent its signal, and the loop would then wait for the deadline.
    if (!reply->isFinished())
        loop.exec();

    Reply result;
    if (!overLong && reply->isFinished())
        takeOrRefuse(); // what came after the last readyRead
    if (overLong) {
        // abort() emits finished at once; the handlers are cut off first so that none runs during
        // the teardown.
        QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
        reply->abort();
        result.error = QStringLiteral("a reply longer than %1 bytes").arg(MaxReplyBytes);
        return result;
    }
    if (!reply->isFinished()) {
        QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
        reply->abort();
        result.cancelled = cancelled;
        // A cancel outranks a timeout; 1500 ms reads as "1.5 s". The last text is for a loop ended
        // from outside, as when the application quits.
        result.error = cancelled ? QStringLiteral("cancelled")
                       : timedOut ? QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000.0)
                                  : QStringLiteral("aborted");
        return result;
    }
    // HTTP statuses such as 404 or 500 count as errors too, and what was received is dropped.
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        return result;
    }
    // An empty answer still sets the body, so it differs from a failure.
    result.body = std::move(received);
    return result;
}

} // namespace platform
