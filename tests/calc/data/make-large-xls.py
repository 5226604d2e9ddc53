#!/usr/bin/python3
# Writes the workbooks StatementReaderTest reads to hold a reader to the
# cells a file holds, not to the size its sheets declare:
# - declared-large.xls: 32 sheets, each declaring 65 536 rows × 256 columns
#   (the most an .xls sheet can) while holding one note, the last one a small
#   statement;
# - many-sheets.xls: 33 sheets of one note each, past the 32 sheets read;
# - formatted-rows.xls: the small statement, with row heights and formatted
#   empty cells down to row 30 001, which hold nothing.
# Needs Debian's python3-xlwt; run it only to change the fixtures.
import struct
import xlwt

ROWS = [
    ["还款日期", "月供", "本金", "利息", "剩余本金"],
    ["2021-08-27", 5183.75, 961.25, 4222.50, 899038.75],
    ["2021-09-27", 5183.75, 965.76, 4217.99, 898072.99],
]


def declare_everything(data):
    """Sets every DIMENSION record (BIFF8: rows in 32 bits) to 65 536 × 256."""
    data = bytearray(data)
    at = data.find(b"\x00\x02\x0e\x00")
    while at >= 0:
        data[at + 4:at + 18] = struct.pack("<IIHHH", 0, 65536, 0, 256, 0)
        at = data.find(b"\x00\x02\x0e\x00", at + 1)
    return bytes(data)


book = xlwt.Workbook(encoding="utf-8")
for n in range(1, 32):
    book.add_sheet("说明%d" % n).write(0, 0, "本页无内容")
sheet = book.add_sheet("还款明细")
for r, row in enumerate(ROWS):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save("declared-large.xls")
with open("declared-large.xls", "rb") as f:
    data = declare_everything(f.read())
with open("declared-large.xls", "wb") as f:
    f.write(data)

book = xlwt.Workbook(encoding="utf-8")
for n in range(1, 34):
    book.add_sheet("第%d页" % n).write(0, 0, "本页无内容")
book.save("many-sheets.xls")

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("还款明细")
for r, row in enumerate(ROWS):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
shaded = xlwt.easyxf("pattern: pattern solid, fore_colour yellow")
for r in (10000, 20000, 30000):
    sheet.row(r).height_mismatch = True
    sheet.row(r).height = 600
    for c in range(5):
        sheet.write(r, c, None, shaded)
book.save("formatted-rows.xls")
