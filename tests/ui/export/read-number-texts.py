#!/usr/bin/env python3
"""Prints the stored text of every number cell of a workbook's first sheet,
in order, as JSON: read-number-texts.py FILE"""
import json
import re
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as book:
    sheet = book.read("xl/worksheets/sheet1.xml").decode("utf-8")
# A number cell has no type attribute: <c r="B2" s="1"><v>1234.5</v></c>.
print(json.dumps(re.findall(r'<c r="[A-Z]+[0-9]+"(?: s="[0-9]+")?><v>([^<]*)</v></c>', sheet)))
