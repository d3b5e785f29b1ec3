#pragma once

#include "catalogue/cataloguetexts.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QVariant>

#include <functional>

class QLabel;
class QTableWidget;
class QToolBar;
class QToolButton;
class QWidget;
namespace platform {
class DataSet;
class Dialogs;
} // namespace platform

namespace catalogue {

class TInsertColor1;
class TInsertFaktura;

// The textures window: the live textures with their width, shrink and prices, and below them
// the colours of the current texture. Every change is written at once. Modeless; the opener
// frees it when it closes.
class TFormFaktura : public QDialog {
    Q_OBJECT
public:
    TFormFaktura(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                 QWidget *parent);

    void InsertClientButtonClick(); // add a texture
    void EditClientButtonClick();   // edit the current texture (also a double-click)
    void DeleteClientButtonClick();
    void SourceClientDataChange();  // the colour list follows the current texture
    void ToolButton4Click();        // add a colour to the current texture
    void ToolButton5Click();        // delete the current texture colour
    void ToolButton6Click();        // edit the current colour (also a double-click)
    void ToolButton2Click();        // the colour list file of the current texture
    void CloseButtonClick();
    // The texts of another interface language, while the window stays open.
    void SetTexts(const UiTexts &texts);

    QString TextureExportDir; // folder of the colour list files

    QToolBar *ToolBar1, *ToolBar2;
    QToolButton *InsertClientButton, *DeleteClientButton, *EditClientButton, *ToolButton2,
        *CloseButton;
    QToolButton *ToolButton4, *ToolButton5, *ToolButton6;
    QTableWidget *DBGrid1; // Name, Sfakt, Kpr, price, priced of Faktura
    QWidget *Panel1;       // the bottom panel
    QLabel *Label1;
    QTableWidget *DBGrid2; // name of Queryfc
    platform::DataSet *Faktura;
    platform::DataSet *Queryfc;
    TInsertFaktura *InsertFaktura;
    TInsertColor1 *InsertColor1;

signals:
    // A texture or colour was added, changed or deleted: the lists that offer them are stale.
    void CatalogueChanged();
    // The window is closing, by its button, its frame or Escape.
    void Closed();

protected:
    void done(int result) override;

private:
    bool HasTexture() const;
    bool HasColour() const;
    void ReopenTextures();
    void ReopenColours();
    void FillTextures();
    void FillColours();
    void Refused(); // a name holding ";"
    void Guard(const std::function<void()> &body);

    QSqlDatabase m_db;
    UiTexts m_texts;
    platform::Dialogs &m_dialogs;
    QVariant m_colourTexture; // the server id whose colours Queryfc holds
};

} // namespace catalogue
