#!/usr/bin/env python3
"""Prints what a spreadsheet reader sees in an exported workbook, as JSON:
read-xlsx.py FILE"""
import json
import sys

import openpyxl

from xlsx_cells import cell


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
print(json.dumps({
    "sheets": book.sheetnames,
    "title": book.properties.title,
    "merged": [str(r) for r in sheet.merged_cells.ranges],
    "freeze": sheet.freeze_panes,
    "printTitleRows": sheet.print_title_rows,
    "paperSize": sheet.page_setup.paperSize,
    "orientation": sheet.page_setup.orientation,
    "fitToPage": bool(sheet.sheet_properties.pageSetUpPr and
                      sheet.sheet_properties.pageSetUpPr.fitToPage),
    # Absent attributes stand for the file format's defaults: 1 page each way.
    "fitToWidth": 1 if sheet.page_setup.fitToWidth is None else int(sheet.page_setup.fitToWidth),
    "fitToHeight": 1 if sheet.page_setup.fitToHeight is None else int(sheet.page_setup.fitToHeight),
    "footer": sheet.oddFooter.center.text,
    "widths": {k: v.width for k, v in sheet.column_dimensions.items()},
    "rows": [[cell(c) for c in row] for row in sheet.iter_rows(max_col=6)],
}, ensure_ascii=False))
