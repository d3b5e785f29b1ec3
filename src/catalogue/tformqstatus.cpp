/*
 * Shows textures as a list of check boxes and writes the marks back when the dialog is accepted.
 * Run drives it: Fill reads the textures, the dialog is shown, Apply stores the marks. TextureIds
 * runs parallel to the list, entry i belonging to row i, so the rows must not be sorted or removed
 * in between.
 */
#include "catalogue/tformqstatus.h"

#include "catalogue/texturecatalogue.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

TFormQStatus::TFormQStatus(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &,
                           QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FormQStatus"));
    CheckListDiag = new QListWidget(this);
    CheckListDiag->setObjectName(QStringLiteral("CheckListDiag"));
    ButtonApply = new QPushButton(this);
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CheckListDiag, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonApply);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    ButtonApply->setDefault(true);
    resize(293, 417);
    connect(ButtonApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    ApplyCatalogueTexts(this, texts);
}

bool TFormQStatus::Fill()
{
    const std::vector<TextureUse> textures = ReadTextureUse(m_db);
    CheckListDiag->clear();
    // Cleared together with the list, or a second Fill would pair new rows with old ids.
    TextureIds.clear();
    for (const TextureUse &texture : textures) {
        TextureIds.push_back(texture.idFaktura);
        // Giving the list as parent appends the item and hands over its ownership.
        auto *item = new QListWidgetItem(texture.name, CheckListDiag);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(texture.inUse ? Qt::Checked : Qt::Unchecked);
    }
    return !textures.empty();
}

// Sends every row, changed or not. With ids 4 and 9 and only the first checked, the marks are 4 in
// use and 9 not in use.
void TFormQStatus::Apply()
{
    std::vector<TextureUse> marks;
    for (int i = 0; i < CheckListDiag->count() && i < static_cast<int>(TextureIds.size()); ++i)
        marks.push_back({TextureIds[static_cast<std::size_t>(i)], CheckListDiag->item(i)->text(),
                         CheckListDiag->item(i)->checkState() == Qt::Checked});
    WriteTextureUse(m_db, marks);
}

// False stands for both an empty table, where no dialog appears, and a cancelled one; neither
// writes anything.
bool TFormQStatus::Run()
{
    if (!Fill())
        return false;
    if (exec() != QDialog::Accepted)
        return false;
    Apply();
    return true;
}

} // namespace catalogue
