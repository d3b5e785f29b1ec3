#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <memory>

class TDlgSvgLoag;
namespace orderfiles {
class ImportQuestions;
enum class ImportEnd;
struct RefusedLine;
}

class QWidget;
namespace session {
class OrderSession;
}

// Order files: "Сохранить заказ" writes the current order as an order file; "Загрузить заказ"
// and the desktop's hand-over open one as a new order, which the orders list then stands on.
class OrderFilesController : public QObject {
    Q_OBJECT
public:
    // The steps of other subsystems an import sets off; set once by the frame.
    struct Links {
        // the orders list reopened and standing on the new order, which loads it
        std::function<void(int idZakaz)> relocateOrders;
        // the next cut layout renumbers the seam line of an imported designer drawing
        std::function<void()> setLoadedFromFile;
        // the orders' version window of an order copy: the label typed, none when cancelled
        std::function<std::optional<QString>(const QString &shown)> askVersion;
    };

    // window: the parent of the dialogs
    OrderFilesController(session::OrderSession &session, QWidget &window);
    void Link(Links links);

    void ToolButton26Click(); // "Сохранить заказ"
    void ToolButton27Click(); // "Загрузить заказ"

    // Reads the file, chosen by its extension, and inserts its order as a new order.
    void ImportOrderFile(const QString &path);
    // The common end of every import: the order lines (order-file layout, one literal a line)
    // fitted to the local catalogue and stored as a new order, which is then selected. Drawings
    // converted into order lines end here too; extension "td2" gets the designer corrections.
    void InsertImportedOrder(const QStringList &orderLines, const QString &extension);

private:
    // The drawings of other programs and SVG files, converted into order lines.
    void ImportDrawing(const QByteArray &bytes, const QString &extension);
    std::unique_ptr<orderfiles::ImportQuestions> Questions(); // asked in the import's dialogs
    void FinishImport(); // the progress window closed, its caption back to "Construction"
    // "Bad data in file" with why under it, and the import's end
    void RefuseFile(const QString &why);
    QString RefusalText(const orderfiles::RefusedLine &refused) const; // the line and why
    // "Bad data in file" and what the lines of a file of that extension were refused for
    void ShowBadData(const std::optional<orderfiles::RefusedLine> &refused,
                     const QString &extension);
    void ShowNothingToPick(orderfiles::ImportEnd end); // the catalogue offered no row to pick
    QString Text(const QString &key) const;

    session::OrderSession &m_session;
    QWidget &m_window;
    Links m_links;
    TDlgSvgLoag *m_svgDialog = nullptr; // made at the first SVG import and kept: it keeps AB
};
