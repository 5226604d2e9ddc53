#!/usr/bin/env python3
"""Prints what a spreadsheet reader sees in an exported plan, every sheet, as
JSON: read-plan-xlsx.py FILE. Besides the cells and the print set-up, each
sheet's "fitted" widths: per column, the longest text its cells show outside
merged ranges, in characters, a non-ASCII character counting two."""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter

import xlsx_cells


def shown(c):
    value = c.value
    if isinstance(value, datetime.datetime):
        return f"{value.year}年{value.month}月{value.day}日"
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return f"{value:.2f}" if c.number_format == "0.00" else str(int(value))
    return "" if value is None else str(value)


def width(text):
    return sum(1 if ord(ch) < 0x80 else 2 for ch in text)


def cell(c):
    return xlsx_cells.cell(c) | {"text": shown(c)}


def sheet_of(sheet):
    in_merge = set()
    for r in sheet.merged_cells.ranges:
        for row in range(r.min_row, r.max_row + 1):
            for col in range(r.min_col, r.max_col + 1):
                in_merge.add((row, col))
    fitted = {}
    for row in sheet.iter_rows():
        for c in row:
            if (c.row, c.column) in in_merge or c.value is None:
                continue
            letter = get_column_letter(c.column)
            fitted[letter] = max(fitted.get(letter, 0), width(shown(c)))
    return {
        "name": sheet.title,
        "header": (sheet.oddHeader.left.text or "") + "|" + (sheet.oddHeader.right.text or ""),
        "fitted": fitted,
        "rows": [[cell(c) for c in row] for row in sheet.iter_rows()],
    } | xlsx_cells.page_setup(sheet)

book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({
    "title": book.properties.title,
    "sheets": [sheet_of(s) for s in book.worksheets],
}, ensure_ascii=False))
