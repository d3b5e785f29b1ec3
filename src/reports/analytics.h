#pragma once

#include "reports/orderstatus.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace reports {

class Workbook;

// What the report's dialog asks: the states, the period and the company.
struct ReportOptions {
    bool newOrders = true, inProduction = true, produced = true;
    bool period = false;
    QDate begin, end; // both days included
    std::optional<QString> company; // none: every company
};

// The condition every sheet's orders share, its texts bound.
BoundStatement ReportCondition(const ReportOptions &options);

// The three heading lines of every sheet, in the interface language.
struct ReportHeadings {
    QString kind, company, period;
};
ReportHeadings MakeReportHeadings(const ReportOptions &options, const std::vector<QString> &msg);

// The live orders' companies, for the dialog's list.
QStringList ReportCompanies(const QSqlDatabase &db);

// Called as the orders are read and as a sheet goes along: its label and how far, 0 to 100;
// false stops the report.
using ReportProgress = std::function<bool(const QString &label, int percent)>;

// Fills the seven sheets of the report template from one reading of the orders; a sheet the
// workbook lacks ends the filling there, the sheets before it filled. False when the progress
// stopped it. Throws platform::DatabaseError or WorkbookError.
bool FillAnalyticReport(const QSqlDatabase &db, const ReportOptions &options,
    const std::vector<QString> &msg, const QDate &today, Workbook &book,
    const ReportProgress &progress = {});

} // namespace reports
