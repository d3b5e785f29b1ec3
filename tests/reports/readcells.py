"""Prints cells of an .xlsx file as a real reader sees them, one line each:
sheet, reference, value (repr), bold (0/1), framed (1 when all four edges are thin lines),
number format. Exit 3 when openpyxl is missing."""
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)

book = openpyxl.load_workbook(sys.argv[1])
for argument in sys.argv[2:]:
    sheet_number, reference = argument.split("!")
    sheet = book.worksheets[int(sheet_number) - 1]
    cell = sheet[reference]
    border = cell.border
    framed = all(side is not None and side.style == "thin"
                 for side in (border.left, border.right, border.top, border.bottom))
    print("\t".join([sheet_number, reference, repr(cell.value), str(int(bool(cell.font.b))),
                     str(int(framed)), cell.number_format]))
