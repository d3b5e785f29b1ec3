#pragma once

#include "catalogue/cataloguetexts.h"

#include <QDialog>
#include <QSqlDatabase>

#include <vector>

class QListWidget;
class QPushButton;
namespace platform {
class Dialogs;
}

namespace catalogue {

// The texture usage dialog: a check list of the live textures, checked when in use.
class TFormQStatus : public QDialog {
    Q_OBJECT
public:
    TFormQStatus(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                 QWidget *parent);

    // The usage command: fills the list, shows it and at OK writes every mark. True when the
    // marks were written (the caller reloads its texture list); false when there is no live
    // texture (nothing is shown) or at Cancel.
    bool Run();
    // Its steps: the live textures into the list (false when there is none), and the marks
    // written back.
    bool Fill();
    void Apply();

    QListWidget *CheckListDiag;
    QPushButton *ButtonApply, *Button1;
    std::vector<qint64> TextureIds; // entry i: the texture of item i

private:
    QSqlDatabase m_db;
};

} // namespace catalogue
