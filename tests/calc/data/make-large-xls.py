#!/usr/bin/python3
# Writes the workbooks StatementReaderTest reads to hold a reader to the
# cells a file holds, not to the size its sheets declare:
# - declared-large.xls: 32 sheets, each declaring 65 536 rows × 256 columns
#   (the most an .xls sheet can) while holding one note, the last one a small
#   statement;
# - many-sheets.xls: 33 sheets of one note each, past the 32 sheets read;
# - formatted-rows.xls: the small statement, with row heights and formatted
#   empty cells down to row 30 001, which hold nothing;
# - mini-stream.xls: statement.xls with its workbook in the mini stream.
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


def in_mini_stream(data):
    """statement.xls rewritten with its workbook stream cut to its records
    (under the 4096 bytes from which a stream has sectors of its own), so
    that it lies in the compound file's mini stream of 64-byte pieces."""
    sector = 512
    directory = (struct.unpack_from("<I", data, 0x30)[0] + 1) * sector
    start, size = struct.unpack_from("<II", data, directory + 128 + 0x74)
    stream = data[(start + 1) * sector:(start + 1) * sector + size]
    at = 0
    while at + 4 <= len(stream):  # up to the workbook's last EOF record
        rid, length = struct.unpack_from("<HH", stream, at)
        at += 4 + length
        if rid == 0x000A and (at + 4 > len(stream) or stream[at:at + 2] == b"\0\0"):
            break
    stream = stream[:at]
    assert len(stream) < 4096
    minis = (len(stream) + 63) // 64
    container = stream.ljust(minis * 64, b"\0")
    sectors = (len(container) + sector - 1) // sector
    container = container.ljust(sectors * sector, b"\0")
    fat_at, minifat_at, dir_at = sectors, sectors + 1, sectors + 2
    end, free, fatsect = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    fat = [i + 1 for i in range(sectors - 1)] + [end, fatsect, end, end]
    fat += [free] * (128 - len(fat))
    minifat = [i + 1 for i in range(minis - 1)] + [end]
    minifat += [free] * (128 - len(minifat))

    def entry(name, kind, child, start, size):
        encoded = (name + "\0").encode("utf-16le") if name else b""
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", free, free, child) + b"\0" * 36
                + struct.pack("<III", start, size, 0))

    entries = (entry("Root Entry", 5, 1, 0, minis * 64) + entry("Workbook", 2, free, 0, len(stream))
               + entry("", 0, free, end, 0) * 2)
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 0, 1, dir_at, 0, 4096, minifat_at, 1, end, 0)
              + struct.pack("<I", fat_at) + struct.pack("<I", free) * 108)
    assert len(header) == 512
    return (header + container + struct.pack("<128I", *fat) + struct.pack("<128I", *minifat)
            + entries)


with open("statement.xls", "rb") as f:
    data = in_mini_stream(f.read())
with open("mini-stream.xls", "wb") as f:
    f.write(data)
