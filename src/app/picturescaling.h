#pragma once
// The pictures an earlier build stored whole, made the size the sheets print once, after the
// start: each is decoded and scaled on a thread of its own, so that neither the start nor the
// window waits for the seconds a 100-megapixel picture takes.

#include <QByteArray>
#include <QObject>
#include <QSqlDatabase>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace app {

class PictureScaling : public QObject {
public:
    PictureScaling() = default;
    ~PictureScaling() override; // stops at the picture at hand and waits for its thread
    PictureScaling(const PictureScaling &) = delete;
    PictureScaling &operator=(const PictureScaling &) = delete;

    // Walks the images table of db, on this object's thread for the rows and on another for
    // the pictures; `done` runs here once every picture was looked at, never once this object
    // is gone. A write that fails ends the walk: the next start walks again.
    void Start(QSqlDatabase db, std::function<void()> done);
    bool Running() const { return m_running; }

private:
    void Next();
    void Scaled(int id, const std::optional<QByteArray> &bytes);

    QSqlDatabase m_db;
    std::function<void()> m_done;
    std::vector<int> m_ids;
    std::size_t m_next = 0;
    std::atomic<bool> m_stop = false;
    bool m_running = false;
    std::thread m_thread;
};

} // namespace app
