#pragma once

#include "transfer/outlinepicker.h"

// The picker of the complex cut-out page: the outline becomes a polygon given by its sides and
// diagonals.
class TFormLoadFig : public OutlinePicker {
    Q_OBJECT
public:
    TFormLoadFig(session::OrderSession &session, QWidget *parent);
};
