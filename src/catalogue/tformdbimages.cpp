/*
 * Shows the pictures of the nvqimage table one at a time beside a grid of their keys, and lets the
 * user add one from a file or delete the current one. NImage holds just the keys; ShowCurrent
 * fetches and decodes the picture of the current key and keeps the scaled result in m_shown for
 * the next visit. Adding and deleting write to the table first, adjust m_shown and then call
 * Reopen, which reads the keys again, picks the current row and refills the grid.
 */
#include "catalogue/tformdbimages.h"

#include "pictures/picturefile.h"
#include "platform/backgroundwork.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/tforminfo.h"
#include "texts/texttable.h"

#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QLabel>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

namespace catalogue {

namespace {

constexpr int DeleteSlot = 85;      // "Delete?"
constexpr int InformationSlot = 52; // "Information"
const QString ImageId = QStringLiteral("id_image");
// the same in every language; the reading follows the entry chosen, not the file's name
const QString PictureFilter = QStringLiteral("Picture BMP (*.bmp);;Picture JPG (*.jpg)");

} // namespace

// Reopen has to come last, as it needs the grid, the picture label and the query of NImage.
TFormDBImages::TFormDBImages(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                             TFormInfo *info, QWidget *parent)
    : QDialog(parent), m_db(db), m_texts(texts), m_dialogs(dialogs), m_info(info)
{
    setObjectName(QStringLiteral("FormDBImages"));
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    Label5 = named(new QLabel(this), "Label5");
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    DBImage1 = named(new QLabel(this), "DBImage1");
    // This size bounds the scaling: less the 2 by 2 pixels taken off for the frame, a picture is
    // fitted into 311 by 303.
    DBImage1->setFixedSize(313, 305);
    DBImage1->setAlignment(Qt::AlignCenter);
    DBImage1->setFrameShape(QFrame::Box);
    DBGrid1 = named(new QTableWidget(0, 1, this), "DBGrid1");
    DBGrid1->horizontalHeader()->setStretchLastSection(true); // the heading was cut off
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    Button1 = named(new QPushButton(this), "Button1");
    Button2 = named(new QPushButton(this), "Button2");
    Button3 = named(new QPushButton(this), "Button3");
    Button4 = named(new QPushButton(this), "Button4");

    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Label5);
    pictureColumn->addWidget(DBImage1);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(DBGrid1, 1);
    for (QPushButton *button : {Button1, Button2, Button3, Button4})
        listColumn->addWidget(button);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(pictureColumn);
    layout->addLayout(listColumn, 1);
    setFixedSize(527, 390);
    Button3->setDefault(true);

    ApplyTableTexts(this, QStringLiteral("images"), texts);

    connect(Button1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Guard([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // Follows the current cell and not the mouse, so moving with the arrow keys changes the
    // picture too.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row) { Guard([this, row] { DBGrid1Click(row); }); });

    NImage = new platform::DataSet(db, this);
    // the keys only: a picture is read when it is shown, not every stored photograph at once
    NImage->SetSQL(QStringLiteral("SELECT id_image FROM nvqimage"));
    Reopen(std::nullopt, 0);
}

// Runs the button and grid handlers under platform::Guarded with this window's dialogs. The first
// Reopen, in the constructor, is called without it.
void TFormDBImages::Guard(const std::function<void()> &body)
{
    platform::Guarded(m_dialogs, body);
}

// Empty when the set is closed or has no rows, so callers need no separate test for an empty
// table.
std::optional<int> TFormDBImages::CurrentImageId() const
{
    if (!NImage->Active() || NImage->RecordCount() == 0)
        return std::nullopt;
    return NImage->AsInteger(ImageId);
}

void TFormDBImages::Button1Click()
{
    // the user's pictures, not the program's folder, which holds none
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The system may name no pictures folder, or one that does not exist; the home folder serves
    // then.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const platform::Dialogs::ChosenFile chosen =
        m_dialogs.OpenFileWithFilter(QString(), folder, PictureFilter);
    if (chosen.path.isEmpty())
        return;
    // Entry 0 of PictureFilter is BMP, and any other index counts as JPEG. A file photo.jpg picked
    // under the first entry is therefore read as BMP.
    const pictures::PictureKind kind =
        chosen.filterIndex == 0 ? pictures::PictureKind::Bmp : pictures::PictureKind::Jpeg;
    pictures::PictureResult picture = ReadInBackground(chosen.path, kind);
    QByteArray bytes = std::move(picture.bytes);
    if (picture.error == pictures::PictureError::Cancelled)
        return; // the user's own choice: nothing stored, nothing said
    if (!picture) {
        // the file is refused whole: nothing of it reaches the table
        m_dialogs.Message(pictures::PictureErrorText(picture.error, m_texts.lang) + chosen.path);
        return;
    }
    platform::ExecStatement(m_db, QStringLiteral("insert into nvqimage(data) values(?)"), {bytes});
    // Lets go of the encoded bytes once they are in the table, before the window is refreshed.
    bytes.clear();
    // SQLite keeps this value for each connection, so it must be read on m_db directly after the
    // insert. It serves as id_image from here on.
    const int id = platform::QueryValue(m_db, QStringLiteral("select last_insert_rowid()")).toInt();
    // shown from the pixels at hand: a large photograph is not read and decoded once more
    m_shown.emplace(id, QPixmap::fromImage(pictures::ScaledToFit(*picture.image,
                                                                 DBImage1->size() - QSize(2, 2))));
    // The full-size image is no longer needed once its scaled copy is in m_shown; Reopen then
    // shows that copy without a query for the data.
    picture.image.reset();
    Reopen(id, 0);
}

// A 100-megapixel photograph takes seconds to decode: the window stays drawn, and the progress
// window's Cancel ends the reading, which before held the window's thread for half a minute.
pictures::PictureResult TFormDBImages::ReadInBackground(const QString &path,
                                                        pictures::PictureKind kind)
{
    bool cancelled = false;
    // The work captures path and kind by value, so it holds its own copies and does not lean on
    // the caller's variables.
    pictures::PictureResult read = platform::RunWithProgress<pictures::PictureResult>(
        m_info, windowTitle(),
        texts::RowText(texts::EmbeddedTable(QStringLiteral("images")),
                       QStringLiteral("ImagesMessages.Storing"), m_texts.lang),
        ProgressAfter,
        [path, kind](const platform::WorkProgress &progress) {
            return pictures::PictureToStore(path, kind, progress);
        },
        cancelled);
    // Cancel wins over whatever the work returned: even a picture read to the end is dropped, and
    // the caller sees an empty result marked Cancelled.
    if (cancelled) {
        read = {};
        read.error = pictures::PictureError::Cancelled;
    }
    return read;
}

void TFormDBImages::Button2Click()
{
    if (!m_dialogs.AskYesNo(m_texts.Msg(DeleteSlot), m_texts.Msg(InformationSlot)))
        return;
    const std::optional<int> id = CurrentImageId();
    if (!id)
        return; // nothing to delete
    // Noted before the deletion, because the same index then points to the next picture. With five
    // rows, deleting row 2 leaves the former row 3 current; deleting row 4 makes Reopen clamp to
    // row 3.
    const int row = NImage->RecNo();
    platform::ExecStatement(m_db, QStringLiteral("delete from nvqimage where id_image = ?"),
                            {*id});
    // SQLite can give a freed key to a later row unless the table forbids it. As emplace does not
    // overwrite, a pixmap left here would then be shown for the new picture.
    m_shown.erase(*id);
    Reopen(std::nullopt, row); // the next row becomes current
}

// Skips -1, which the grid reports without a current cell, and the row already shown, which a
// change within it would report again.
void TFormDBImages::DBGrid1Click(int row)
{
    if (row < 0 || row >= NImage->RecordCount() || row == NImage->RecNo())
        return;
    NImage->MoveTo(row);
    ShowCurrent();
}

// Rereads the keys and makes the row with the given id current. Without an id, or when it is not
// found, rowOtherwise is used, limited to the rows there are.
void TFormDBImages::Reopen(std::optional<int> id, int rowOtherwise)
{
    NImage->Close();
    NImage->Open();
    const int count = NImage->RecordCount();
    if (!id || !NImage->Locate(ImageId, *id))
        if (count > 0)
            NImage->MoveTo(std::clamp(rowOtherwise, 0, count - 1));
    // Filling the grid would otherwise call DBGrid1Click halfway through. With the signals
    // blocked, the picture has to be refreshed by the direct call at the end.
    const QSignalBlocker blocker(DBGrid1);
    DBGrid1->setRowCount(count);
    for (int row = 0; row < count; ++row)
        DBGrid1->setItem(row, 0, new QTableWidgetItem(NImage->Value(row, ImageId).toString()));
    if (count > 0)
        DBGrid1->setCurrentCell(NImage->RecNo(), 0);
    ShowCurrent();
}

// Shows the current picture from m_shown, and queries and decodes it only on the first visit. With
// no current row the label is cleared.
void TFormDBImages::ShowCurrent()
{
    const std::optional<int> id = CurrentImageId();
    if (!id) {
        DBImage1->clear();
        return;
    }
    auto shown = m_shown.find(*id);
    if (shown == m_shown.end()) {
        const pictures::PictureResult picture = pictures::DecodeAny(
            platform::QueryValue(m_db, QStringLiteral("select data from nvqimage where id_image=?"),
                                 {*id})
                .toByteArray(),
            pictures::MaxStoredSide);
        QPixmap pixmap; // a row that holds no picture shows none
        if (picture)
            pixmap = QPixmap::fromImage(
                pictures::ScaledToFit(*picture.image, DBImage1->size() - QSize(2, 2)));
        // A failed decoding is kept as well, as a null pixmap, so that row is not read and tried
        // again on each visit.
        shown = m_shown.emplace(*id, std::move(pixmap)).first;
    }
    DBImage1->setPixmap(shown->second);
}

} // namespace catalogue
