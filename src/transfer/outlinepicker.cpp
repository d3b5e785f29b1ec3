/*
 * Builds the picker window and keeps its preview in step with the order list. A new current row in
 * the grid moves the dataset, and the dataset's change signal rebuilds the outline, redraws the
 * picture and refills the size labels. The rebuilt outline is held in one optional member, which
 * the preview, the labels, the subclass hooks and the opener's result all depend on. A subclass
 * first builds its own controls, then has the texts applied; the orders are loaded by a separate
 * call.
 */
#include "transfer/outlinepicker.h"

#include "outline/script.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/timage.h"
#include "session/ordersession.h"
#include "texts/textapply.h"
#include "transfer/pickerorders.h"

#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>

namespace {

// The live orders, newest order date first, equal dates by order number.
const QString OrdersQuery = QStringLiteral(
    "SELECT Zakaz.id_zakaz, Zakaz.id_server, Zakaz.Nik , Zakaz.Numzak, Zakaz.ZakDate, "
    "Zakaz.status,Zakaz.dvers,Zakaz.company,zakaz.dkoord,zakaz.bform,zakaz.steps  \t   "
    "FROM Zakaz   where zakaz.status=0 order by zakdate DESC,numzak;");
constexpr int DataErrorSlot = 18; // "data error"
constexpr int FetchBatch = 200; // rows read at a time: a few screens of the list
constexpr int ClientWidth = 541;
constexpr int PreviewWidth = 245;
constexpr int PreviewHeight = 243;
constexpr int DateColumnWidth = 76;
const QColor TitleColour(128, 0, 0); // maroon

// Returns the widget so that creating and naming fit in one expression. The object names are what
// the text tables' row keys refer to, so renaming a control means changing its rows too.
template <class T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFont ArialBold(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

OutlinePicker::OutlinePicker(session::OrderSession &session, const Design &design, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QLatin1String(design.name));
    setFixedSize(ClientWidth, design.clientHeight);
    Bevel1 = Named(new QFrame(this), "Bevel1");
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(20, design.previewTop, 257, 261);
    Image = Named(new TImage(this), "Image");
    Image->move(25, design.previewTop + 8);
    Image->SetSizes(PreviewWidth, PreviewHeight, PreviewWidth, PreviewHeight);
    // Gives the picture the window's own button colour, so that the preview looks empty until an
    // order is drawn.
    Image->Picture.fill(palette().color(QPalette::Button));
    Label1 = Named(new QLabel(this), "Label1");
    Label1->move(104, design.titleTop);
    Label1->setFont(ArialBold(16));
    QPalette title = Label1->palette();
    title.setColor(QPalette::WindowText, TitleColour);
    Label1->setPalette(title);
    Label2 = Named(new QLabel(this), "Label2");
    Label3 = Named(new QLabel(this), "Label3");
    // These two get their texts at row changes, after ApplyTexts has sized the other labels, so
    // they need a width set in advance.
    for (QLabel *label : {Label2, Label3}) {
        label->setFont(ArialBold(13));
        label->setMinimumWidth(140);
    }
    Label2->move(design.sizesLeft[0], 312);
    Label3->move(design.sizesLeft[1], 312);

    Zakaz = new platform::DataSet(session.ADOConnection, this);
    Zakaz->setObjectName(QStringLiteral("Zakaz"));
    Zakaz->SetFetchOnDemand(FetchBatch);
    DBGrid1 = Named(new QTableView(this), "DBGrid1");
    DBGrid1->setGeometry(293, 8, 240, design.gridHeight);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // The model has to be in place before the selection model is connected below, because setModel
    // gives the view a new selection model.
    DBGrid1Model = new PickerOrdersModel(Zakaz, DBGrid1);
    DBGrid1->setModel(DBGrid1Model);
    DBGrid1->setColumnWidth(1, DateColumnWidth);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Button1 = Named(new QPushButton(this), "Button1");
    Button2 = Named(new QPushButton(this), "Button2");
    Button1->setGeometry(QRect(QPoint(340, design.buttonsTop), design.buttonSize));
    Button2->setGeometry(QRect(QPoint(84, design.buttonsTop), design.buttonSize));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    platform::ConnectGuarded(session.Dialogs(), Zakaz, &platform::DataSet::DataChange, this,
                             [this] { DataSource1DataChange(); });
    // The grid only moves the dataset; the preview follows from the DataChange connection above.
    // The comparison with RecNo skips the move when the dataset already stands on that row, as
    // when OpenOrders selects the current record.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                platform::Guarded(m_session.Dialogs(), [this, current] {
                    if (current.isValid() && Zakaz->Active() && current.row() != Zakaz->RecNo())
                        Zakaz->MoveTo(current.row());
                });
            });
}

// The language's texts go on after the designed ones, so a control for which the language sets
// nothing keeps its design. Call it once all controls exist, since the search for labels covers
// those of the subclass as well.
void OutlinePicker::ApplyTexts()
{
    const std::vector<texts::TextRow> &rows = texts::EmbeddedTable(QStringLiteral("transfer"));
    texts::ApplyDesignTexts(this, rows);
    m_session.ApplyDialogTexts(this, QStringLiteral("transfer"));
    // Sizes depend on the texts, so this has to come last. The width and height labels are left
    // out because their texts change with the order.
    for (QLabel *label : findChildren<QLabel *>())
        if (label != Label2 && label != Label3)
            label->adjustSize();
}

// Closes the list before setting the query, so it can also be called to read the orders afresh.
void OutlinePicker::OpenOrders()
{
    Zakaz->Close();
    Zakaz->SetSQL(OrdersQuery);
    Zakaz->Open();
    // Called directly because the model's own connection to the dataset is queued and would run
    // only later, while the index below already needs the rows.
    DBGrid1Model->Reload();
    if (Zakaz->RecordCount() > 0)
        DBGrid1->selectionModel()->setCurrentIndex(
            DBGrid1Model->index(Zakaz->RecNo(), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The reference points into the current result and holds only until the next row change; a caller
// that needs the points longer has to copy them. The static empty vector gives the "none" case
// something that outlives the call.
const std::vector<plan::PlanPoint> &OutlinePicker::ResultContour() const
{
    static const std::vector<plan::PlanPoint> none;
    return m_result ? m_result->outline : none;
}

void OutlinePicker::DataSource1DataChange()
{
    // Dropped before anything is read, so that an exception while rebuilding cannot leave the
    // previous order's outline as the result.
    m_result.reset();
    if (Zakaz->Active() && Zakaz->RecordCount() > 0)
        m_result = transfer::PickOutline(
            Zakaz->AsString(QStringLiteral("dkoord")).toStdString(),
            outline::DecodeFormText(Zakaz->AsString(QStringLiteral("bform")).toStdString()),
            Zakaz->AsInteger(QStringLiteral("steps")));
    // An outline with sizes outside the permitted ranges is treated as no outline, with a message
    // to the user. RowChanged still runs afterwards and clears the preview.
    if (m_result && !transfer::WithinRange(*m_result)) {
        m_result.reset(); // neither shown nor handed on
        m_session.Dialogs().Message(m_session.MsgText[DataErrorSlot]);
    }
    RowChanged();
}

void OutlinePicker::RowChanged()
{
    // The empty result is passed on too: the picture is then just filled with the background,
    // which wipes the previous outline.
    transfer::DrawPreview(Image->Picture, palette().color(QPalette::Button), m_result);
    // The picture was painted behind the widget's back, so a repaint has to be requested.
    Image->update();
    if (!m_result) {
        // nothing of the order seen before may be handed over for this one
        Label2->clear();
        Label3->clear();
        ClearOutline();
        return;
    }
    ShowOutline(*m_result);
    // Where there are no size words for the language, as for index 0, the labels are left as they
    // are.
    if (const std::optional<transfer::SizeTexts> sizes =
            transfer::SizeLabels(m_result->width, m_result->height, m_session.LangIndex)) {
        Label2->setText(sizes->width);
        Label3->setText(sizes->height);
    }
}
