#pragma once

#include "additions/outlineload.h"

#include <QObject>

#include <optional>

class QWidget;
namespace session {
class OrderSession;
}

// The outline transfer from stored orders: each pick creates its picker on the owner, opens the
// order list, shows the picker modally and hands over what "Load" left; the picker is freed
// after the run, whatever it ended with.
class TransferController : public QObject {
    Q_OBJECT
public:
    explicit TransferController(session::OrderSession &session);

    // None after Cancel; the points are contour 0 as the picker shows it (may be fewer than 3).
    std::optional<additions::PickedOutline> PickOutline(additions::OutlineLoad load,
                                                        QWidget *owner);

private:
    session::OrderSession &m_session;
};
