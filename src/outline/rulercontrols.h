#pragma once

class QAction;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace outline {

// The names the design gives one picture's ruler controls.
struct RulerNames {
    const char *tool;       // the ruler's tool-bar entry
    const char *protractor; // the protractor's, hidden as designed
    const char *panel;      // the read-outs, hidden until a tool is down
    const char *caption;    // the panel's caption
    const char *reset;
    const char *memo;
    bool toolShown;         // the additions' ruler is hidden as designed
};

// The ruler and protractor of one picture: two tool-bar entries and the panel of read-outs. The
// page of the picture lays them out among its own; the measuring tools use them and nothing
// else of that page.
struct RulerControls {
    RulerControls(QWidget *parent, const RulerNames &names); // every control is a child of parent

    // tool-bar entries, side by side in this order in the page's bar; both toggle
    QAction *Tool = nullptr;       // ruler
    QAction *Protractor = nullptr;

    QWidget *Panel = nullptr;
    QPushButton *Reset = nullptr;  // "Сброс" of the ruler
    QPlainTextEdit *Memo = nullptr; // one line per measured pair
};

} // namespace outline
