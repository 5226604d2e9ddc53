"""What a spreadsheet reader sees in one cell of an exported workbook: its
kind, value, number format and weight. Shared by read-xlsx.py and
read-plan-xlsx.py."""
import datetime


def cell(c):
    value = c.value
    if isinstance(value, datetime.datetime):
        kind, value = "date", value.date().isoformat()
    elif isinstance(value, (int, float)):
        kind = "number"
    elif value is None:
        kind = "empty"
    else:
        kind = "text"
    return {"kind": kind, "value": value, "format": c.number_format, "bold": bool(c.font.b)}
