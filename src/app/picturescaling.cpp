#include "app/picturescaling.h"

#include "pictures/picturefile.h"
#include "pictures/picturerow.h"
#include "platform/dataset.h"

#include <QSqlQuery>
#include <QtGlobal>

#include <exception>
#include <optional>

namespace app {

PictureScaling::~PictureScaling()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void PictureScaling::Start(QSqlDatabase db, std::function<void()> done)
{
    if (m_running)
        return;
    m_db = db;
    m_done = std::move(done);
    QSqlQuery ids = platform::RunStatement(db, QStringLiteral("select id_image from nvqimage"), {},
                                           "Listing the stored pictures");
    while (ids.next())
        m_ids.push_back(ids.value(0).toInt());
    m_running = true;
    Next();
}

void PictureScaling::Next()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_next >= m_ids.size()) {
        m_running = false;
        m_done();
        return;
    }
    const int id = m_ids[m_next++];
    // the row is read here, where its connection lives; a damaged one is left to the drawings
    const std::optional<QVariant> data = pictures::ReadPictureRow(m_db, id);
    const QByteArray bytes = data ? data->toByteArray() : QByteArray();
    m_thread = std::thread([this, id, bytes] {
        const std::optional<QByteArray> scaled =
            m_stop ? std::nullopt : pictures::StoredPictureScaled(bytes);
        if (m_stop)
            return;
        // queued to this object: dropped with it when it goes first
        QMetaObject::invokeMethod(
            this, [this, id, scaled] { Scaled(id, scaled); }, Qt::QueuedConnection);
    });
}

void PictureScaling::Scaled(int id, const std::optional<QByteArray> &bytes)
{
    if (bytes) {
        try {
            platform::ExecStatement(m_db,
                                    QStringLiteral("update nvqimage set data=? where id_image=?"),
                                    {*bytes, id});
        } catch (const std::exception &error) {
            // a full disk or a read-only file: the pictures are drawn scaled all the same, and
            // the next start walks again
            qWarning("The stored pictures stay as they are: %s", error.what());
            m_running = false;
            if (m_thread.joinable())
                m_thread.join();
            return;
        }
    }
    Next();
}

} // namespace app
