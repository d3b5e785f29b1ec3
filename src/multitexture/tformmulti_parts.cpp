// The parts panel of the multi-texture editor and the creation of the part orders.
#include "multitexture/tformmulti.h"

#include "multitexture/partorders.h"
#include "multitexture/partorderswrite.h"
#include "multitexture/splitoutline.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/numformat.h"
#include "session/ordersession.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// These constants are positions handed to Slot(), which returns the text to show. The code never
// checks them against the wording, so a wrong number shows up only as a wrong message on screen.
constexpr int InformationSlot = 52;
constexpr int PartSlot = 159;          // "Part "
constexpr int NoPartSelectedSlot = 161; // "Check Part in the list"
constexpr int NoTextureSlot = 162;      // "Select texture and color"
constexpr int PointsUnusedSlot = 163;
constexpr int AreaUnusedSlot = 164;
constexpr int OrdersCreatedSlot = 165;
constexpr int OrdersExistSlot = 166;
constexpr int SolderingSlot = 167;
constexpr int NoOrdersSlot = 168;
constexpr int CounterClockwiseSlot = 169;
constexpr int FewPointsSlot = 170;

// A shrink or a catalogue fraction as the boxes show it: up to 15 digits, no trailing zeros.
QString General(double value)
{
    // Fifteen significant digits hide the binary rest of a product: 0.07 * 100 is held as
    // 7.000000000000001 and is shown as 7.
    return QString::number(value, 'g', 15);
}

// The wait cursor while the part orders are written, given back however the writing ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copied object would restore once more than it had
    // set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void TFormMulti::LoadCatalogue()
{
    QSqlDatabase db = m_session.ADOConnection;
    {
        // Clearing the box and adding its first item both change the current index. Without the
        // blocker a connected handler could run while FakturaIds and the box are only partly
        // filled.
        const QSignalBlocker blocker(ComboFaktura);
        ComboFaktura->clear();
        FakturaIds.clear();
        QSqlQuery live = platform::RunStatement(
            db, QStringLiteral("select id_server,name from faktura where status=0 order by name"),
            {}, "Reading the textures");
        while (live.next()) {
            // FakturaIds and the box grow together, so row i of the box is the texture
            // FakturaIds[i]. Both must come from the same query in the same order.
            FakturaIds.push_back(live.value(0).toInt());
            ComboFaktura->addItem(live.value(1).toString());
        }
        ComboFaktura->setCurrentIndex(-1);
    }
    // The names are read without the status filter, so a part whose texture is no longer offered
    // in the box still gets its name in the parts list.
    m_textureNames.clear();
    QSqlQuery all = platform::RunStatement(db, QStringLiteral("select id_server,name from faktura"),
                                           {}, "Reading the textures");
    while (all.next())
        m_textureNames.emplace(all.value(0).toInt(), all.value(1).toString());
    m_colourNames.clear();
    QSqlQuery colours = platform::RunStatement(
        db, QStringLiteral("select id_server,name from mcolor where status=0"), {},
        "Reading the colours");
    while (colours.next())
        m_colourNames.emplace(colours.value(0).toInt(), colours.value(1).toString());
}

// Builds one row of the parts list; the stored fractions become percent, transverse first and
// longitudinal in brackets. For listed 2, kusad 0.03 and kusady 0.05 the row reads "Part 2:
// texture - colour  -  3% (5%)". An unknown texture ends the row after the number, while an
// unknown colour only leaves out its own name.
QString TFormMulti::PartLine(int listed, const multitexture::PlanPart &part) const
{
    QString line = Slot(PartSlot) + QString::number(listed) + QStringLiteral(": ");
    const auto texture = m_textureNames.find(part.idFaktura);
    if (texture == m_textureNames.end())
        return line;
    line += texture->second;
    if (const auto colour = m_colourNames.find(part.idColor); colour != m_colourNames.end())
        line += QStringLiteral(" - ") + colour->second;
    return line + QStringLiteral("  -  ") + General(part.kusad * 100) + QStringLiteral("% (")
           + General(part.kusady * 100) + QStringLiteral("%)");
}

// Brings the boxes that depend on the texture in line with it: both shrinks are overwritten from
// kpr and the colours are read anew. A caller that wants other shrinks has to set them after this
// call.
void TFormMulti::ComboFakturaChange()
{
    const int selected = ComboFaktura->currentIndex();
    if (selected < 0 || selected >= static_cast<int>(FakturaIds.size()))
        return;
    const int id = FakturaIds[static_cast<std::size_t>(selected)];
    QSqlDatabase db = m_session.ADOConnection;
    const QVariant kpr =
        platform::QueryValue(db, QStringLiteral("SELECT kpr from faktura where id_server=?"), {id});
    // A texture without a kpr value leaves the shrinks as they stand in the boxes.
    if (!kpr.isNull()) {
        EditKusad->setText(General(kpr.toDouble()));
        EditKusady->setText(General(kpr.toDouble()));
    }
    ComboColor->clear();
    ColorIds.clear();
    QSqlQuery colours = platform::RunStatement(
        db,
        QStringLiteral("SELECT faktwc.Id_color, mcolor.name FROM faktwc Inner join mcolor on "
                       "((mcolor.id_server=faktwc.Id_color)and(faktwc.status=0)) "
                       "where faktwc.Id_faktura=? order by name"),
        {id}, "Reading the texture's colours");
    while (colours.next()) {
        ColorIds.push_back(colours.value(0).toInt());
        ComboColor->addItem(colours.value(1).toString());
    }
    // No colour carries over from the texture before, so PartValues refuses the part until one is
    // picked from the new list.
    ComboColor->setCurrentIndex(-1);
}

// Loads the clicked part into the boxes. The order is fixed: the texture fills ColorIds, the
// colour is then looked up there, and the part's shrinks come last.
void TFormMulti::ListBoxOtrezClick()
{
    const int selected = ListBoxOtrez->currentRow();
    if (selected < 0 || selected >= static_cast<int>(PartListRows.size())) {
        m_view.SelectedPart = -1;
        return;
    }
    // SelectedPart holds the row in the list, not the position in m_plan.Parts. PartListRows
    // translates the one into the other wherever the part itself is needed.
    m_view.SelectedPart = selected;
    const multitexture::PlanPart &part =
        m_plan.Parts[static_cast<std::size_t>(PartListRows[static_cast<std::size_t>(selected)])];
    for (std::size_t j = 0; j < FakturaIds.size(); ++j)
        if (FakturaIds[j] == part.idFaktura) {
            ComboFaktura->setCurrentIndex(static_cast<int>(j));
            // setCurrentIndex signals only when the index changes. The direct call refills the
            // colours also when the clicked part has the texture already shown.
            ComboFakturaChange();
        }
    for (std::size_t j = 0; j < ColorIds.size(); ++j)
        if (ColorIds[j] == part.idColor)
            ComboColor->setCurrentIndex(static_cast<int>(j));
    // This has to follow ComboFakturaChange, which puts the texture's kpr into both boxes. With
    // kpr 0.04 and a part stored at 0.06, the boxes go to 0.04 first and end at 0.06.
    EditKusad->setText(General(part.kusad));
    EditKusady->setText(General(part.kusady));
    DrawParts();
}

// Fills only texture, colour and shrinks; number and points are left for the caller. The first
// failed check shows its one message and gives none, so callers just return without a message of
// their own.
std::optional<multitexture::PlanPart> TFormMulti::PartValues()
{
    const int texture = ComboFaktura->currentIndex();
    const int colour = ComboColor->currentIndex();
    if (texture < 0 || colour < 0 || texture >= static_cast<int>(FakturaIds.size())
        || colour >= static_cast<int>(ColorIds.size())) {
        m_dialogs.Message(Slot(NoTextureSlot));
        return std::nullopt;
    }
    const std::optional<double> kusady = multitexture::ReadShrink(EditKusady->text().toStdString());
    const std::optional<double> kusad = multitexture::ReadShrink(EditKusad->text().toStdString());
    if (!kusady || !kusad) {
        m_dialogs.Message(Text("MultiTexts.ShrinkRange"));
        return std::nullopt;
    }
    multitexture::PlanPart part;
    part.idFaktura = FakturaIds[static_cast<std::size_t>(texture)];
    part.idColor = ColorIds[static_cast<std::size_t>(colour)];
    part.kusady = *kusady;
    part.kusad = *kusad;
    return part;
}

// Turns the picked chain into a new part. Each early return leaves the picks in place, so the user
// can correct the boxes or the chain and press again.
void TFormMulti::BitBtn1Click()
{
    std::vector<int> &chain = m_view.ChainPoints;
    if (!PartsMode || chain.size() < 3) {
        m_dialogs.Message(Slot(FewPointsSlot));
        return;
    }
    std::optional<multitexture::PlanPart> part = PartValues();
    if (!part)
        return;
    std::vector<multitexture::PlanPoint> points;
    for (int number : chain)
        points.push_back(m_plan.AllPoints[static_cast<std::size_t>(number)]);
    // Only a positive turn raises the question, and a yes keeps the points in the order they were
    // picked.
    if (multitexture::ChainTurn(points) > 0
        && !m_dialogs.AskYesNo(Slot(CounterClockwiseSlot), Slot(InformationSlot)))
        return;
    m_view.SelectedPart = -1;
    // The number counts every entry of Parts, also those with a negative number that the parts
    // report skips. With three entries, one of them at -1, the new part gets 4.
    part->number = static_cast<int>(m_plan.Parts.size()) + 1;
    part->points = chain;
    // chain refers to the view's own picks, so they are copied into the part before this line, and
    // emptied before ApplyEdit redraws.
    chain.clear();
    ApplyEdit(multitexture::AppendPart(m_history.PlanText, *part));
}

void TFormMulti::BitBtn2Click()
{
    const int selected = ListBoxOtrez->currentRow();
    if (selected < 0 || selected >= static_cast<int>(PartListRows.size())) {
        m_dialogs.Message(Slot(NoPartSelectedSlot));
        return;
    }
    // DeletePart expects the position in m_plan.Parts, hence the way through PartListRows.
    ApplyEdit(multitexture::DeletePart(
        m_plan, static_cast<std::size_t>(PartListRows[static_cast<std::size_t>(selected)])));
}

void TFormMulti::BitBtn3Click()
{
    const int selected = ListBoxOtrez->currentRow();
    if (m_plan.Parts.empty() || selected < 0
        || selected >= static_cast<int>(PartListRows.size())) {
        m_dialogs.Message(Slot(NoPartSelectedSlot));
        return;
    }
    const std::optional<multitexture::PlanPart> values = PartValues();
    if (!values)
        return;
    // The change is made on a copy, and m_plan follows only when ApplyEdit parses the new text.
    // The part keeps its number and points, as just the four values from the boxes are replaced.
    std::vector<multitexture::PlanPart> parts = m_plan.Parts;
    multitexture::PlanPart &part =
        parts[static_cast<std::size_t>(PartListRows[static_cast<std::size_t>(selected)])];
    part.idFaktura = values->idFaktura;
    part.idColor = values->idColor;
    part.kusady = values->kusady;
    part.kusad = values->kusad;
    ApplyEdit(multitexture::RebuildText(m_plan.FreePoints, parts));
}

void TFormMulti::BitBtn7Click()
{
    // Picks belong to the view and not to the plan's text, so dropping them is no edit and leaves
    // no undo step.
    m_view.ChainPoints.clear();
    DrawParts();
}

// Runs in three stages: questions and checks, gathering the order's data, then writing and reading
// the result back. Until WritePartOrders is reached, every return leaves the plan and its text as
// they were.
void TFormMulti::ToolButton5Click()
{
    platform::Dialogs &dialogs = m_dialogs;
    if (m_plan.Parts.empty()) {
        dialogs.Message(Slot(NoOrdersSlot));
        return;
    }
    const QString caption = Slot(InformationSlot);
    // parts that run through other points than they were drawn on make no order unasked
    if (const std::vector<std::size_t> moved = MovedParts();
        !moved.empty()
        && !dialogs.AskYesNo(MovedPartsText(moved) + QStringLiteral("\n\n")
                                 + Text("MultiTexts.OrdersAnyway"),
                             caption))
        return;
    if (multitexture::HasUnusedPoint(m_plan) && !dialogs.AskYesNo(Slot(PointsUnusedSlot), caption))
        return;
    // Only the first contour is measured against the parts. An empty set is passed on as an empty
    // outline, since ContourX[0] would not exist.
    if (multitexture::AreaShort(m_plan, ContourX.empty() ? std::vector<multitexture::PlanPoint>{}
                                                          : ContourX[0])
        && !dialogs.AskYesNo(Slot(AreaUnusedSlot), caption))
        return;
    // a part whose points enclose nothing made an order with an empty script
    const std::vector<std::size_t> unbuilt = multitexture::UnbuildableParts(m_plan);
    std::size_t liveCount = 0;
    QString unbuiltNames;
    // Parts numbered -1 or lower are skipped and the rest counted from 1. With numbers 1, -1, 3
    // the third entry is named as part 2, while unbuilt still holds its position 2 in Parts,
    // counted from zero.
    for (std::size_t i = 0; i < m_plan.Parts.size(); ++i) {
        if (m_plan.Parts[i].number <= -1)
            continue;
        ++liveCount; // the list's numbering
        if (std::ranges::count(unbuilt, i) > 0)
            unbuiltNames += QLatin1Char('\n') + Slot(PartSlot) + QString::number(liveCount);
    }
    if (!unbuilt.empty()) {
        dialogs.Message(Text("MultiTexts.PartsNotBuilt") + unbuiltNames, caption);
        // Some unbuildable parts only cause the message and the others go on; if no live part can
        // be built, nothing is written.
        if (unbuilt.size() == liveCount)
            return;
    }
    QSqlDatabase db = m_session.ADOConnection;
    multitexture::SplitOrder order;
    order.idZakaz = m_idZakaz;
    QSqlQuery row = platform::RunStatement(
        db, QStringLiteral("select * from zakaz where id_zakaz=?"), {m_idZakaz},
        "Reading the split order");
    if (!row.next()) {
        dialogs.Message(Slot(NoOrdersSlot)); // the order itself was deleted meanwhile
        return;
    }
    order.idClient = row.value(QStringLiteral("id_client"));
    order.numzak = row.value(QStringLiteral("numzak"));
    for (const QString &column : multitexture::ClientColumns())
        order.client.emplace_back(column, row.value(column));
    order.idMan = m_session.Orders().CurrentManagerId;
    order.idGroup = m_session.Orders().CurrentGroupId;
    order.zakDate = platform::DayNumber(QDateTime::currentDateTime());
    order.drawnOn = multitexture::BoundariesText(m_plan.PartPoints); // made as they lie now
    const std::vector<int> live = multitexture::LivePartOrders(db, m_plan);
    if (std::ranges::any_of(live, [](int id) { return id > 0; })
        && !dialogs.AskYesNo(Slot(OrdersExistSlot), caption))
        return;
    // the parts this ceiling had, also those deleted and saved before this run
    NotePartOrders(multitexture::ParseData(
        row.value(QStringLiteral("fpoint")).toString().toStdString(), ContourX));
    // Taken after NotePartOrders, so it holds the keys from the text now in the database as well
    // as those seen while the editor was open. The set gives each key once.
    const std::vector<int> former(m_partOrdersSeen.begin(), m_partOrdersSeen.end());
    const cutting::LayoutSettings layout =
        multitexture::PartLayoutSettings(m_session.Settings(), m_session.MsgText);
    // Declared outside the block so that the text outlives the wait cursor, which must be gone
    // before the report waits for the user.
    std::string stored;
    {
        const WaitCursor wait;
        stored = multitexture::WritePartOrders(
            db, order, m_plan,
            multitexture::PartOrderTexts(m_plan, Slot(SolderingSlot).toStdString()), live,
            Slot(PartSlot), layout,
            former);
    }
    // not an edit: the history stays, the text now carries the part orders' keys
    m_history.PlanText = stored;
    // The plan is parsed again so that it matches the text with the new keys. The opening state
    // and the drawn positions move with it, and later comparisons start from this result.
    m_plan = multitexture::ParseData(stored, ContourX);
    m_opening = m_plan;
    m_drawn = m_plan.PartPoints;
    NotePartOrders(m_plan);
    // Called after the editor's own state is up to date, as the receiver may ask for it. The link
    // may be unset.
    if (m_links.partOrdersWritten)
        m_links.partOrdersWritten(m_idZakaz);
    QString report = Slot(OrdersCreatedSlot);
    int listed = 0;
    for (std::size_t i = 0; i < m_plan.Parts.size(); ++i) {
        if (m_plan.Parts[i].number <= -1)
            continue;
        ++listed;
        // unbuilt was found before the write, so this relies on the stored text keeping the parts
        // in the same order. With three live parts and the second unbuilt, the report names parts
        // 1 and 3.
        if (std::ranges::count(unbuilt, i) == 0)
            report += Slot(PartSlot) + QString::number(listed) + QLatin1Char('\n');
    }
    dialogs.Message(report, caption);
}
