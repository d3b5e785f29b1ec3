#pragma once

#include "sheets/printparams.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class Dialogs;
}

// The print parameters dialog: per sheet the font, its sizes and the pen widths, the warranty
// terms, and the printer to print on. It writes nothing itself: its owner reads the values.
class TFormPrintPar : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrintPar(platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // Every tab from the row with its id; a missing row leaves its tab empty.
    void SetValues(const std::vector<sheets::PrintParRow> &rows);
    // The tabs' rows in the order they are stored: 1, 2, 3, 4, 5, 9, 10.
    std::vector<sheets::PrintParEdit> Values() const;
    // The printers, with `chosen` selected when it is one of them.
    void SetPrinters(const QStringList &names, int chosen);
    int ChosenPrinter() const; // -1: none
    // The messages of a refused box: %1 its caption, %2 what it holds, %3 and %4 the widths or
    // the font sizes it takes; for the terms %2 their characters and %3 the most they take.
    void SetRefusedTexts(const QString &width, const QString &size, const QString &terms);
    // "OK" is refused while a box of a shown tab holds a size or width that would not be
    // stored, or terms longer than a memo: its tab is shown and the box named.
    void done(int result) override;

    void Button3Click(); // "..." of every tab: the tab's font through the font dialog

    QTabWidget *PageControl1 = nullptr;
    QComboBox *ComboPrinters = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    QPlainTextEdit *Memo6 = nullptr; // the warranty terms
    QLabel *Label34 = nullptr;       // and their caption

    // One tab's controls, by the field each edits; null where the tab has none.
    struct Tab {
        int id = 0; // id_par of its row
        QLineEdit *font = nullptr;
        std::array<QLineEdit *, 4> sizes{}; // fstyle1 .. fstyle4
        std::array<QComboBox *, 3> lines{}; // line1 .. line3
        std::array<QLabel *, 4> sizeLabels{};
        std::array<QLabel *, 3> lineLabels{};
    };
    const std::vector<Tab> &Tabs() const { return m_tabs; }

private:
    // The first box of a shown tab whose text is refused: it is shown and named.
    bool RefuseBox();

    platform::Dialogs &m_dialogs;
    std::vector<Tab> m_tabs;
    QString m_refusedWidth, m_refusedSize, m_refusedTerms;
};
