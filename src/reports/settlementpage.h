#pragma once

#include <QWidget>

// The settlement page (TabSchet), hidden in this edition: the clients grid with its search and
// the invoice fields.
class SettlementPage : public QWidget {
public:
    explicit SettlementPage(QWidget *parent);
};
