#pragma once

#include "platform/dataset.h"

#include <QString>

namespace session {

// The orders list and the current order as the frame follows them.
struct OrdersState {
    int CurrentManagerId = 0, CurrentUserLevel = 0, CurrentGroupId = 0;
    QString OrderFilter;          // the period filter of the list statement
    bool ShowGroupOrders = false, ShowClientOrders = false;
    bool FollowOrderList = false; // a move of the list loads its order into the editor
    bool OrderLocated = false;    // the editor's row is the order the list shows
    bool TimerFirstRun = true;
    platform::LocateOptions LocateOpts = 0;
    int KoordPage = 0;            // shown page of the coordinates sheet
};

// Stops the list from loading its orders while it is reopened; the list follows again after,
// also when the reopening throws.
class ListFollowPause {
public:
    explicit ListFollowPause(OrdersState &state) : m_state(state)
    {
        m_state.FollowOrderList = false;
    }
    ~ListFollowPause() { m_state.FollowOrderList = true; }
    ListFollowPause(const ListFollowPause &) = delete;
    ListFollowPause &operator=(const ListFollowPause &) = delete;

private:
    OrdersState &m_state;
};

} // namespace session
