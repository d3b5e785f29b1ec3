#pragma once

#include "platform/fieldrules.h"

#include <QString>
#include <QVariant>

// How the columns of the order row are typed into and shown by the controls bound to it.
namespace session {

// No typed text of the order row holds these characters.
inline const QString OrderRefusedKeys = QStringLiteral("'/|&^$#");

// The typing rules of a column: every column refuses OrderRefusedKeys; numbers take only what a
// number is written with, DCut, DScut and Kusad only "." and digits; texts stop at their size.
platform::FieldRules OrderFieldRules(const QString &column);

// An order's text column as a query over many orders reads it, "substr(zakaz.prim, 1, 150)":
// no more than the column holds, whatever another program stored since the start's cut (a
// note of millions of characters held a report for minutes). Other columns as they are.
QString BoundedOrderText(const QString &column);

// The display format a column always has: "0000000" for the server ids, "0.##" for Kusad;
// empty for the others.
QString OrderFieldFormat(const QString &column);

// A value shown under a display format: a format of zeros only pads the whole number to its
// length, "0.##" and its kind round to the places and drop trailing zeros of the fraction. A
// null value is empty; without a format, or for a value that is no number, its plain text.
QString FormatValue(const QVariant &value, const QString &format);

} // namespace session
