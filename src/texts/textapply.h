#pragma once

#include "texts/texttable.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace texts {

// Puts the texts of one language into the controls of a window. Rows are keyed
// "<window>.<property>" or "<window>.<control>.<property>"; only the rows of that window are
// applied. slotText resolves "\@N" texts. A row naming a control that does not exist is an
// error: the tables and the windows must agree.
void ApplyWindowTexts(QWidget *window, const std::vector<TextRow> &rows, int lang,
                      const std::function<QString(int)> &slotText);
// The tables of the main window's own controls, in the order they are applied.
const QStringList &MainWindowTables();

// The designed texts of a window (the "design" column), applied when it is built.
void ApplyDesignTexts(QWidget *window, const std::vector<TextRow> &rows);

} // namespace texts
