#pragma once

#include "reports/orderstatus.h"

#include <QDialog>
#include <QSqlQueryModel>

#include <array>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
namespace session {
class OrderSession;
}

// The listed orders: a model over the list's statement, read as the view scrolls. Dates show
// as "dd.mm.yyyy", and every cell of a row in the colour of the order's state.
class OrderStatusModel : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // The field's own value: a day number, a number, a text or null.
    QVariant Value(int row, int column) const;

private:
    std::array<QString, reports::StatusColumnCount> m_titles;
};

// The order-status window: the live orders with filters typed under the grid's columns, the
// state, period and multi-texture boxes, the totals, the sort by a column's title and the
// export into a workbook.
class TContrZakForm : public QDialog {
    Q_OBJECT
public:
    using WorkbookViewer = std::function<bool(const QString &path)>;
    TContrZakForm(session::OrderSession &session, WorkbookViewer viewer, QWidget *parent = nullptr);
    ~TContrZakForm() override;

    void EditDilChange();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit6Change();
    void Edit7Change();
    void Edit8Change();
    void Edit13Change();
    void Edit14Change();
    void Check1Click();
    void Check2Click();
    void Check3Click();
    void CheckMultiClick();
    void CheckBoxDateSolClick();
    void DateBegChange();
    void DateEndChange();
    void Button1Click(); // the reset
    void DBGrid1TitleClick(int column);
    void SpeedButton1Click(); // the export
    void RebuildQuery();
    void ApplyStateFilter();

    // what the window lists and sums, for tests and the export
    const reports::BoundStatement &ListStatement() const { return m_list; }
    const QString &SortText() const { return m_sortText; }
    bool SortDescending(int column) const { return m_descending[static_cast<size_t>(column)]; }
    int SortMarked() const { return m_marked; }
    QString ExportFile() const;

    QLabel *Label1;
    QToolButton *SpeedButton1;
    QTableView *DBGrid1;
    OrderStatusModel *Query;
    QLineEdit *EditDil, *Edit1, *Edit2, *Edit3, *Edit13, *Edit4, *Edit5, *Edit9, *Edit6, *Edit7,
        *Edit8, *Edit14;
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
        *Label11, *Label12, *Label18, *Label20, *Label21, *Label22;
    QPushButton *Button1;
    QCheckBox *Check1, *Check2, *Check3, *CheckMulti, *CheckBoxDateSol;
    QDateEdit *DateBeg, *DateEnd;

    // Puts each filter box and its caption under its grid column, as wide as the column.
    void AlignFilterBoxes();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FilterChanged();
    void ShowList(const reports::BoundStatement &list);
    void ShowTotals(const reports::BoundStatement &totals);
    reports::StatusFilterTexts Texts() const;

    session::OrderSession &m_session;
    WorkbookViewer m_viewer;
    reports::StatusStates m_states;
    reports::BoundStatement m_list;
    QString m_sortText = reports::InitialStatusSort;
    std::array<bool, reports::StatusColumnCount> m_descending;
    int m_marked = reports::ColDate;
    bool m_rebuildEnabled = true;
    QWidget *m_filters = nullptr;
    std::array<std::pair<QLineEdit *, QLabel *>, reports::ColNotes> m_boxes{};
};
