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
    if (!reply->isFinished())
        loop.exec();

    Reply result;
    if (!reply->isFinished()) {
        QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
        reply->abort();
        result.cancelled = cancelled;
        result.error = cancelled ? QStringLiteral("cancelled")
                       : timedOut ? QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000.0)
                                  : QStringLiteral("aborted");
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        return result;
    }
    result.body = reply->readAll();
    return result;
}

} // namespace platform
