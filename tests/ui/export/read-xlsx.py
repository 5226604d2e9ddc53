#!/usr/bin/env python3
"""Prints what a spreadsheet reader sees in an exported workbook, as JSON:
read-xlsx.py FILE"""
import json
import sys

import openpyxl

from xlsx_cells import cell, page_setup


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
print(json.dumps({
    "sheets": book.sheetnames,
    "title": book.properties.title,
    "rows": [[cell(c) for c in row] for row in sheet.iter_rows(max_col=6)],
} | page_setup(sheet), ensure_ascii=False))
