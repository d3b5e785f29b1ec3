/*
 * Runs a window with two linked grids, textures above and the current texture's colours below,
 * each a copy of a dataset. Rows are matched by number in both directions: a click moves the
 * dataset, and the dataset's DataChange moves the grid. A change of texture also queries the
 * colours again, by the texture's Id_server. The handlers that add or edit take the same path:
 * dialog, checks, write, reload, signal to the listeners. The reloads switch notifications off
 * while they fill a grid, so the colour query does not run for every record passed.
 */
#include "catalogue/tformfaktura.h"

#include "catalogue/cataloguefile.h"
#include "catalogue/texturecatalogue.h"
#include "catalogue/tinsertcolor1.h"
#include "catalogue/tinsertfaktura.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace catalogue {

namespace {

constexpr int DataErrorSlot = 18; // "Datas error"

// A float column as a data grid and the dialog's boxes show it; no value shows nothing.
QString FloatText(const platform::DataSet *dataSet, const QString &field)
{
    // The null test comes first, so a column without a value never reaches NumberText.
    return dataSet->IsNull(field) ? QString() : NumberText(dataSet->AsFloat(field));
}

// Makes one column per width: five widths give the texture grid its five columns, the single 708
// gives the colour grid one. Rows are added later by the fill methods.
QTableWidget *Grid(QWidget *parent, const std::vector<int> &widths)
{
    auto *grid = new QTableWidget(0, static_cast<int>(widths.size()), parent);
    for (std::size_t column = 0; column < widths.size(); ++column)
        grid->setColumnWidth(static_cast<int>(column), widths[column]);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are only a copy of the dataset, so typing into them is off; a double-click is left
    // free to open the edit dialog.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

// Moves the grid's current row to the dataset's without signalling back.
void ShowCurrent(QTableWidget *grid, const platform::DataSet *dataSet)
{
    // RecNo is used directly as a grid row, so it counts from 0 and the grid must hold its rows in
    // the dataset's order. A closed or empty dataset has no row to show.
    if (!dataSet->Active() || dataSet->RecordCount() == 0
        || grid->currentRow() == dataSet->RecNo())
        return;
    // This silences the table widget only. Its selection model still signals, so the view
    // highlights the new row.
    const QSignalBlocker blocker(grid);
    grid->setCurrentCell(dataSet->RecNo(), 0);
}

} // namespace

// Builds the window in a fixed order: widgets with their object names, texts, dialogs,
// connections, datasets, and last the first load, which relies on all of them.
TFormFaktura::TFormFaktura(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                           QWidget *parent)
    : QDialog(parent), m_db(db), m_texts(texts), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FormFaktura"));
    setModal(false);
    ToolBar1 = new QToolBar(this);
    auto button = [this](QToolBar *bar, const char *name, QStyle::StandardPixmap icon) {
        auto *tool = new QToolButton(bar);
        tool->setObjectName(QLatin1String(name));
        tool->setIcon(style()->standardIcon(icon));
        bar->addWidget(tool);
        return tool;
    };
    InsertClientButton = button(ToolBar1, "InsertClientButton", QStyle::SP_FileDialogNewFolder);
    DeleteClientButton = button(ToolBar1, "DeleteClientButton", QStyle::SP_TrashIcon);
    EditClientButton = button(ToolBar1, "EditClientButton", QStyle::SP_FileDialogDetailedView);
    ToolBar1->addSeparator()->setVisible(false);
    ToolButton2 = button(ToolBar1, "ToolButton2", QStyle::SP_DialogSaveButton);
    // A widget in a toolbar is shown and hidden through the action that addWidget made for it.
    // ToolButton2 was added last, so that action is at the back of the list; another button or
    // separator added before this line would be hidden instead.
    ToolBar1->actions().back()->setVisible(false); // the colour list file is hidden
    ToolBar1->addSeparator();
    CloseButton = button(ToolBar1, "CloseButton", QStyle::SP_DialogCloseButton);

    DBGrid1 = Grid(this, {303, 113, 115, 100, 130});
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(230);
    Label1 = new QLabel(Panel1);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    ToolBar2 = new QToolBar(Panel1);
    ToolButton4 = button(ToolBar2, "ToolButton4", QStyle::SP_FileDialogNewFolder);
    ToolButton5 = button(ToolBar2, "ToolButton5", QStyle::SP_TrashIcon);
    ToolButton6 = button(ToolBar2, "ToolButton6", QStyle::SP_FileDialogDetailedView);
    DBGrid2 = Grid(Panel1, {708});
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *bottom = new QVBoxLayout(Panel1);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(Label1);
    bottom->addWidget(ToolBar2);
    bottom->addWidget(DBGrid2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel1);
    resize(746, 542);

    ApplyCatalogueTexts(this, texts); // before the dialogs, whose controls share names
    InsertFaktura = new TInsertFaktura(texts, this);
    InsertColor1 = new TInsertColor1(texts, this);

    // Wraps a handler in a lambda without parameters, so the same form fits both clicked and
    // cellDoubleClicked, whose arguments are dropped, and every wrapped handler runs under Guard.
    auto guarded = [this](void (TFormFaktura::*handler)()) {
        return [this, handler] { Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(InsertClientButton, &QToolButton::clicked, this,
            guarded(&TFormFaktura::InsertClientButtonClick));
    connect(EditClientButton, &QToolButton::clicked, this,
            guarded(&TFormFaktura::EditClientButtonClick));
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this,
            guarded(&TFormFaktura::EditClientButtonClick)); // DBGrid1DblClick
    connect(DeleteClientButton, &QToolButton::clicked, this,
            guarded(&TFormFaktura::DeleteClientButtonClick));
    connect(ToolButton4, &QToolButton::clicked, this, guarded(&TFormFaktura::ToolButton4Click));
    connect(ToolButton5, &QToolButton::clicked, this, guarded(&TFormFaktura::ToolButton5Click));
    connect(ToolButton6, &QToolButton::clicked, this, guarded(&TFormFaktura::ToolButton6Click));
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this,
            guarded(&TFormFaktura::ToolButton6Click)); // DBGrid2DblClick
    connect(ToolButton2, &QToolButton::clicked, this, guarded(&TFormFaktura::ToolButton2Click));
    connect(CloseButton, &QToolButton::clicked, this, guarded(&TFormFaktura::CloseButtonClick));

    Faktura = new platform::DataSet(db, this);
    Faktura->setObjectName(QStringLiteral("Faktura"));
    Faktura->SetSQL(LiveTexturesStatement());
    Queryfc = new platform::DataSet(db, this);
    Queryfc->setObjectName(QStringLiteral("Queryfc"));
    // Guard is needed here as well, because a row change in the grid moves the dataset from a
    // lambda that is not guarded itself.
    connect(Faktura, &platform::DataSet::DataChange, this, [this] {
        ShowCurrent(DBGrid1, Faktura);
        Guard([this] { SourceClientDataChange(); });
    });
    connect(Queryfc, &platform::DataSet::DataChange, this,
            [this] { ShowCurrent(DBGrid2, Queryfc); });
    // The signal also comes when only the column changes, and with row -1 when no cell is current.
    // Comparing with RecNo keeps a click on another cell of the same row from loading the colours
    // again.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < Faktura->RecordCount() && row != Faktura->RecNo())
            Faktura->MoveTo(row); // the colour list follows through DataChange
    });
    connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < Queryfc->RecordCount() && row != Queryfc->RecNo())
            Queryfc->MoveTo(row);
    });
    // Must stay last: the closing First in ReopenTextures raises DataChange, which already uses
    // Queryfc and both grids.
    ReopenTextures();
}

void TFormFaktura::Guard(const std::function<void()> &body)
{
    platform::Guarded(m_dialogs, body);
}

void TFormFaktura::SetTexts(const UiTexts &texts)
{
    // Kept as well as applied, because questions and messages look up their text in m_texts at the
    // moment they are shown.
    m_texts = texts;
    ApplyCatalogueTexts(this, m_texts);
    // the dialogs' controls share names with the window's: theirs are set again after it
    ApplyCatalogueTexts(InsertFaktura, m_texts);
    ApplyCatalogueTexts(InsertColor1, m_texts);
}

// The handlers ask this before they read a field of Faktura, which needs an open dataset with a
// current record.
bool TFormFaktura::HasTexture() const
{
    return Faktura->Active() && Faktura->RecordCount() > 0;
}

bool TFormFaktura::HasColour() const
{
    return Queryfc->Active() && Queryfc->RecordCount() > 0;
}

// Walks the whole dataset and so loses its position. The caller turns notifications off before and
// chooses the current record afterwards, as ReopenTextures does.
void TFormFaktura::FillTextures()
{
    const QSignalBlocker blocker(DBGrid1);
    // The rows have to exist before setItem can place a cell in them. Surplus rows of a longer
    // earlier list go at the same time.
    DBGrid1->setRowCount(Faktura->RecordCount());
    int row = 0;
    for (Faktura->First(); !Faktura->Eof(); Faktura->Next(), ++row) {
        // The order here is the column order and has to agree with the widths passed to Grid in
        // the constructor.
        const QString texts[] = {Faktura->AsString(QStringLiteral("Name")),
                                 FloatText(Faktura, QStringLiteral("Sfakt")),
                                 FloatText(Faktura, QStringLiteral("Kpr")),
                                 FloatText(Faktura, QStringLiteral("price")),
                                 FloatText(Faktura, QStringLiteral("priced"))};
        for (int column = 0; column < 5; ++column)
            DBGrid1->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
}

// Works under the same conditions as FillTextures, here for Queryfc: notifications off, and the
// position set again by the caller.
void TFormFaktura::FillColours()
{
    const QSignalBlocker blocker(DBGrid2);
    DBGrid2->setRowCount(Queryfc->RecordCount());
    int row = 0;
    for (Queryfc->First(); !Queryfc->Eof(); Queryfc->Next(), ++row)
        DBGrid2->setItem(row, 0, new QTableWidgetItem(Queryfc->AsString(QStringLiteral("name"))));
}

// Loads the textures again and ends on the first one. With 40 textures the filling loop passes 40
// records silently, and only the last First, after notifications are back on, brings the colours.
// A caller that wants another record current calls Locate afterwards.
void TFormFaktura::ReopenTextures()
{
    Faktura->Close();
    Faktura->SetNotify(false);
    Faktura->Open();
    FillTextures();
    Faktura->SetNotify(true);
    Faktura->First(); // the colour list follows
}

// Loads the colours of the texture held in m_colourTexture, which must be set before the call.
// Deleting or editing a colour relies on the value left by the last load and so stays with the
// same texture.
void TFormFaktura::ReopenColours()
{
    Queryfc->Close();
    Queryfc->SetSQL(TextureColoursStatement(), {m_colourTexture});
    Queryfc->SetNotify(false);
    Queryfc->Open();
    FillColours();
    Queryfc->SetNotify(true);
    Queryfc->First();
}

void TFormFaktura::Refused()
{
    m_dialogs.Message(CatalogueText(QStringLiteral("CatalogueMessages.SeparatorInName"),
                                    m_texts.lang));
}

void TFormFaktura::SourceClientDataChange()
{
    if (!HasTexture() || Faktura->IsNull(QStringLiteral("Id_server")))
        return; // no current texture: the colour list keeps what it shows
    // Colours hang on Id_server, while editing and deleting a texture use Id_faktura. The two ids
    // must not be exchanged.
    m_colourTexture = Faktura->Field(QStringLiteral("Id_server"));
    ReopenColours();
}

void TFormFaktura::InsertClientButtonClick()
{
    // One dialog object serves adding and editing, so the boxes are emptied of what the last use
    // left in them.
    InsertFaktura->SetBoxes({}, {}, {}, {}, {});
    if (InsertFaktura->exec() != QDialog::Accepted)
        return;
    const std::optional<TextureValues> typed = InsertFaktura->Values();
    // Tested before the numbers, so a name with the separator gets its own message even when the
    // numbers are unusable too.
    if (typed && HoldsSeparator(typed->name)) {
        Refused();
        return;
    }
    // An empty result means the boxes gave no values. It is tested first because the second test
    // reads through it.
    if (!typed || !TextureValuesUsable(typed->kpr, typed->sfakt)) {
        m_dialogs.Message(m_texts.Msg(DataErrorSlot));
        return;
    }
    const TextureValues &values = *typed;
    AddTexture(m_db, values);
    ReopenTextures();
    // The reload stopped at the first record. No id of the new texture is held here, so it is
    // sought by the name just written, ignoring case.
    Faktura->Locate(QStringLiteral("Name"), values.name, platform::LocateCaseInsensitive);
    // Sent after the write and the reload; a cancelled or refused entry has returned before this
    // point, so listeners do not reload for nothing.
    emit CatalogueChanged();
}

void TFormFaktura::EditClientButtonClick()
{
    if (!HasTexture())
        return;
    // Read before the reload, which moves the dataset to its first record; both the update and the
    // later Locate need it.
    const qint64 id = Faktura->Field(QStringLiteral("Id_faktura")).toLongLong();
    InsertFaktura->SetBoxes(Faktura->AsString(QStringLiteral("Name")),
                            FloatText(Faktura, QStringLiteral("SFakt")),
                            FloatText(Faktura, QStringLiteral("Kpr")),
                            FloatText(Faktura, QStringLiteral("price")),
                            FloatText(Faktura, QStringLiteral("priced")));
    if (InsertFaktura->exec() != QDialog::Accepted)
        return;
    const std::optional<TextureValues> typed = InsertFaktura->Values();
    if (typed && HoldsSeparator(typed->name)) {
        Refused();
        return;
    }
    if (!typed || !TextureValuesUsable(typed->kpr, typed->sfakt)) {
        m_dialogs.Message(m_texts.Msg(DataErrorSlot));
        return;
    }
    const TextureValues &values = *typed;
    UpdateTexture(m_db, id, values);
    ReopenTextures();
    // Sought by id, as the name may be what has just been changed.
    Faktura->Locate(QStringLiteral("Id_faktura"), id);
    emit CatalogueChanged();
}

void TFormFaktura::DeleteClientButtonClick()
{
    if (!HasTexture())
        return;
    if (!m_dialogs.AskYesNo(m_texts.Msg(85), m_texts.Msg(52)))
        return;
    DeleteTexture(m_db, Faktura->Field(QStringLiteral("Id_faktura")).toLongLong());
    // No Locate follows, so the first remaining texture becomes the current one.
    ReopenTextures();
    emit CatalogueChanged();
}

void TFormFaktura::ToolButton4Click()
{
    // A new colour is attached through the texture's Id_server, so a texture without one cannot
    // take a colour.
    if (!HasTexture() || Faktura->IsNull(QStringLiteral("Id_server")))
        return;
    InsertColor1->EditName->clear();
    InsertColor1->EditCod->clear();
    if (InsertColor1->exec() != QDialog::Accepted)
        return;
    const QString name = InsertColor1->EditName->text();
    if (name.isEmpty()) {
        m_dialogs.Message(m_texts.Msg(86));
        return;
    }
    if (HoldsSeparator(name)) {
        Refused();
        return;
    }
    const std::optional<int> code = ReadCodeBox(InsertColor1->EditCod->text());
    // This asks whether a code was read at all, not whether it is zero: a result holding 0 passes,
    // an empty result is refused.
    if (!code) {
        m_dialogs.Message(m_texts.Msg(DataErrorSlot));
        return;
    }
    AddTextureColour(m_db, Faktura->Field(QStringLiteral("Id_server")).toLongLong(), name, *code);
    // Set again so that the reload shows the texture that received the colour, whichever texture
    // the list held before.
    m_colourTexture = Faktura->Field(QStringLiteral("Id_server"));
    ReopenColours();
    emit CatalogueChanged();
}

void TFormFaktura::ToolButton5Click()
{
    if (!HasColour())
        return;
    if (!m_dialogs.AskYesNo(m_texts.Msg(85), m_texts.Msg(52)))
        return;
    // Takes Id_Num, the key of the row in this list, where the edit in ToolButton6Click takes
    // Id_color. A row carries both, and they are not interchangeable.
    DeleteTextureColour(m_db, Queryfc->Field(QStringLiteral("Id_Num")).toLongLong());
    ReopenColours();
    emit CatalogueChanged();
}

void TFormFaktura::ToolButton6Click()
{
    if (!HasColour())
        return;
    InsertColor1->EditName->setText(Queryfc->AsString(QStringLiteral("name")));
    InsertColor1->EditCod->setText(Queryfc->AsString(QStringLiteral("cod")));
    if (InsertColor1->exec() != QDialog::Accepted)
        return;
    const QString name = InsertColor1->EditName->text();
    if (name.isEmpty()) {
        m_dialogs.Message(m_texts.Msg(86));
        return;
    }
    if (HoldsSeparator(name)) {
        Refused();
        return;
    }
    const std::optional<int> code = ReadCodeBox(InsertColor1->EditCod->text());
    if (!code) {
        m_dialogs.Message(m_texts.Msg(DataErrorSlot));
        return;
    }
    UpdateColour(m_db, Queryfc->Field(QStringLiteral("Id_color")).toLongLong(), name, *code);
    // Has to be taken before ReopenColours closes the dataset; it finds the edited row again after
    // the reload.
    const QVariant link = Queryfc->Field(QStringLiteral("Id_Num"));
    ReopenColours();
    Queryfc->Locate(QStringLiteral("Id_Num"), link);
    emit CatalogueChanged();
}

void TFormFaktura::ToolButton2Click()
{
    if (!HasTexture())
        return;
    // Collects the rows as they stand in Queryfc. A colour without a code is passed on as an empty
    // value, so it stays distinct from code 0. If Queryfc is not open, the list is empty and the
    // file is still written.
    std::vector<ColourRow> colours;
    if (Queryfc->Active())
        for (Queryfc->First(); !Queryfc->Eof(); Queryfc->Next())
            colours.push_back({Queryfc->Field(QStringLiteral("Id_Num")).toLongLong(),
                               Queryfc->Field(QStringLiteral("Id_color")).toLongLong(),
                               Queryfc->AsString(QStringLiteral("name")),
                               Queryfc->IsNull(QStringLiteral("cod"))
                                   ? std::nullopt
                                   : std::optional<qint64>(
                                         Queryfc->Field(QStringLiteral("cod")).toLongLong())});
    // The loop has run to the end of the data, so the dataset is set on a real record again. The
    // last colour is then current, not the one chosen before the export.
    if (HasColour())
        Queryfc->Last();
    const QString name = Faktura->AsString(QStringLiteral("Name"));
    const QString path = QDir(TextureExportDir).filePath(ColourListFileName(name));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure at
    // any of the three steps leaves an earlier list as it was. The steps are joined so that a
    // failed one stops the rest, and the error reaches Guard when the button started the export.
    if (!file.open(QIODevice::WriteOnly) || file.write(JoinLines(ColourListLines(colours))) < 0
        || !file.commit())
        throw platform::ProgramError(
            ("Writing the colour list " + path + ": " + file.errorString()).toStdString());
    m_dialogs.Message(m_texts.Msg(87) + QDir::toNativeSeparators(path) + QLatin1Char(' ')
                      + m_texts.Msg(88));
}

void TFormFaktura::CloseButtonClick()
{
    close();
}

// Closing by button or frame ends in reject and Escape calls it directly, and reject leads here,
// so one override covers all these ways. The signal goes out before the base call, while the
// window is still shown and its members can be used.
void TFormFaktura::done(int result)
{
    emit Closed(); // FormClose
    QDialog::done(result);
}

} // namespace catalogue
