#!/usr/bin/env python3
"""Makes the spreadsheet templates the program fills (resources/templates/*.xlsx).

Run it after changing a template's layout; the made files are kept in the repository, so a
build needs neither Python nor openpyxl. A user may also edit the made files in a spreadsheet
program: the program writes only the cells it names and keeps the rest.
"""
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "templates")

THIN = Side(style="thin")
FRAME = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)
HEAD_FILL = PatternFill("solid", fgColor="DDE6F0")
TITLE = Font(bold=True, size=14)
HEAD = Font(bold=True)


def heading_row(sheet, row, texts, widths=None):
    for column, text in enumerate(texts, start=1):
        cell = sheet.cell(row=row, column=column, value=text)
        cell.font = HEAD
        cell.fill = HEAD_FILL
        cell.border = FRAME
        cell.alignment = Alignment(wrap_text=True, vertical="center")
    if widths:
        for column, width in enumerate(widths, start=1):
            sheet.column_dimensions[chr(ord("A") + column - 1)].width = width


def save(book, name):
    # each sheet prints one page wide, as many long as its rows need
    for sheet in book.worksheets:
        sheet.sheet_properties.pageSetUpPr.fitToPage = True
        sheet.page_setup.fitToWidth = 1
        sheet.page_setup.fitToHeight = 0
        sheet.page_setup.paperSize = sheet.PAPERSIZE_A4
    # fixed times keep the made files the same from one run to the next
    import datetime
    stamp = datetime.datetime(2026, 1, 1)
    book.properties.created = stamp
    book.properties.modified = stamp
    book.properties.creator = "RurEzovizAzoroZezudaDil"
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    book.save(path)


# The per-order calculation: the program writes A3, A4, A8, C8 and D8 to D12 and D22; the
# amounts are the user's prices times the order's quantities.
CALCULATION = {
    "calculation.xlsx": ("Calculation", "Item", "Unit", "Price", "Quantity", "Amount", [
        ("Film", "m2"), ("Perimeter (profile)", "m"), ("Corners", "pcs"),
        ("Curved sides", "m"), ("Cut-outs", "m")], "Level transitions", "m", "Total"),
    "calcolazione.xlsx": ("Calcolazione", "Voce", "Unita", "Prezzo", "Quantita", "Importo", [
        ("Telo", "m2"), ("Perimetro (profilo)", "m"), ("Angoli", "pz"),
        ("Lati curvi", "m"), ("Ritagli", "m")], "Transizioni di livello", "m", "Totale"),
    "калькуляция.xlsx": ("Калькуляция", "Наименование", "Ед. изм.", "Цена", "Количество",
                         "Сумма", [("Полотно", "кв.м."), ("Периметр (профиль)", "м"),
                                   ("Углы", "шт."), ("Криволинейные участки", "м"),
                                   ("Вырезы", "м")], "Переходы уровня", "м", "Итого"),
    "Calcul.xlsx": ("Calcul", "Poste", "Unité", "Prix", "Quantité", "Montant", [
        ("Toile", "m2"), ("Périmètre (profil)", "m"), ("Angles", "pc"),
        ("Côtés courbes", "m"), ("Découpes", "m")], "Transitions de niveau", "m", "Total"),
    "calculo.xlsx": ("Cálculo", "Concepto", "Unidad", "Precio", "Cantidad", "Importe", [
        ("Tela", "m2"), ("Perímetro (perfil)", "m"), ("Esquinas", "pz"),
        ("Lados curvos", "m"), ("Recortes", "m")], "Transiciones de nivel", "m", "Total"),
}


def calculation(name, title, item, unit, price, quantity, amount, rows, level, level_unit, total):
    book = Workbook()
    sheet = book.active
    sheet.title = title
    sheet["A1"] = title
    sheet["A1"].font = TITLE
    heading_row(sheet, 7, [item, unit, price, quantity, amount], [34, 8, 12, 12, 14])
    # row 8: material; A8 is overwritten with the order's texture and colour
    lines = list(range(8, 13)) + list(range(13, 22)) + [22]
    for row in lines:
        for column in range(1, 6):
            sheet.cell(row=row, column=column).border = FRAME
        sheet.cell(row=row, column=3).number_format = "0.00"
        sheet.cell(row=row, column=4).number_format = "0.00"
        sheet.cell(row=row, column=5, value=f"=C{row}*D{row}").number_format = "0.00"
    for offset, (label, row_unit) in enumerate(rows):
        sheet.cell(row=8 + offset, column=1, value=label)
        sheet.cell(row=8 + offset, column=2, value=row_unit)
    sheet.cell(row=22, column=1, value=level)
    sheet.cell(row=22, column=2, value=level_unit)
    sheet.cell(row=24, column=4, value=total).font = HEAD
    cell = sheet.cell(row=24, column=5, value="=SUM(E8:E22)")
    cell.font = HEAD
    cell.number_format = "0.00"
    cell.border = FRAME
    save(book, name)


# The texture and colour totals: the program lists names and areas from row 25 down.
def totals(name, title, key):
    book = Workbook()
    sheet = book.active
    sheet.title = title
    sheet["A1"] = title
    sheet["A1"].font = TITLE
    sheet["A3"] = "Area of the live orders, m2"
    heading_row(sheet, 24, [key, "m2"], [36, 14])
    sheet.column_dimensions["B"].number_format = "0.000"
    save(book, name)


# The analytic report: seven sheets, the program writing from the rows below each heading.
REPORT_SHEETS = [
    ("Orders", 7, ["No", "Date", "Order", "Company", "Area to pay, m2", "Texture/colour",
                   "Harpoon", "State", ""], [6, 11, 14, 22, 12, 24, 16, 16, 4]),
    ("Material", 10, ["No", "Date", "Order", "Company", "Area to pay, m2", "Texture/colour",
                      "Shrunk area, m2", "Film used, m2", "Film, m2", "Harpoon visible, m",
                      "Harpoon invisible, m", ""], [6, 11, 14, 22, 12, 24, 12, 12, 12, 12, 12, 4]),
    ("Production", 10, ["No", "Date", "Order", "Texture", "Shrunk area, m2", "Corners",
                        "Harpoon", "Harpoon, m", "Curves, m", "Cut-outs, m", "Measured by",
                        "Drawn up by", "Produced on", "Produced by", "Made on", ""],
     [6, 11, 14, 20, 12, 8, 14, 10, 10, 10, 14, 14, 11, 14, 11, 4]),
    ("Order states", 16, ["No", "Order", "Date", "Measured by", "Drawn up by",
                          "In production since", ""], [6, 16, 10, 16, 16, 12, 4]),
    ("Clients", 11, ["No", "Company", "Client", "Orders", "Area to pay, m2"],
     [6, 26, 16, 10, 14]),
    ("Textures", 10, ["No", "Texture", "Colour", "Area to pay, m2", "Shrunk area, m2",
                      "Offcuts, m2", "Shrink, m2", ""], [6, 24, 18, 12, 12, 12, 12, 4]),
    ("Staff", 11, ["No", "Name", "Measured", "Measured, m2", "Drawn up", "Drawn up, m2",
                   "Made", "Made, m2", ""], [6, 24, 10, 12, 10, 12, 10, 12, 4]),
]


def report(name):
    book = Workbook()
    first = True
    for title, head_row, heads, widths in REPORT_SHEETS:
        sheet = book.active if first else book.create_sheet()
        first = False
        sheet.title = title
        sheet["A1"] = "Report: " + title.lower()
        sheet["A1"].font = TITLE
        heading_row(sheet, head_row, heads, widths)
        if title == "Order states":
            for row, state in ((9, "New"), (10, "In production"), (11, "Produced")):
                sheet.cell(row=row, column=2, value=state)
    save(book, name)


# The order-status export: the listed orders from row 3 down, in the grid's columns.
def orders(name):
    book = Workbook()
    sheet = book.active
    sheet.title = "Orders"
    sheet["A1"] = "Orders"
    sheet["A1"].font = TITLE
    heading_row(sheet, 2, ["Dealer", "City", "Number", "Date", "Built by", "Area", "Perimeter",
                           "Corners", "Texture", "Colour", "Into production", "Produced",
                           "Notes"], [12, 14, 8, 11, 14, 9, 10, 8, 22, 12, 12, 11, 24])
    for column in "DKL":
        sheet.column_dimensions[column].number_format = "DD.MM.YYYY"
    sheet.page_setup.orientation = "landscape"
    save(book, name)


def main():
    orders("orders.xlsx")
    for name, args in CALCULATION.items():
        calculation(name, *args)
    totals("Шаблоны/фактуры.xlsx", "Textures", "Texture")
    totals("Шаблоны/цвета.xlsx", "Colours", "Colour")
    for name in ("reports.xlsx", "rapports.xlsx", "informes.xlsx"):
        report(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
