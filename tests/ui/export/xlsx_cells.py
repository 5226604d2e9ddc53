"""What a spreadsheet reader sees in an exported workbook: one cell's kind,
value, number format and weight, and a sheet's page set-up. Shared by
read-xlsx.py and read-plan-xlsx.py."""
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


def page_setup(sheet):
    setup = sheet.page_setup
    return {
        "merged": [str(r) for r in sheet.merged_cells.ranges],
        "freeze": sheet.freeze_panes,
        "printTitleRows": sheet.print_title_rows,
        "paperSize": setup.paperSize,
        "orientation": setup.orientation,
        "fitToPage": bool(sheet.sheet_properties.pageSetUpPr and
                          sheet.sheet_properties.pageSetUpPr.fitToPage),
        # Absent attributes stand for the file format's defaults: 1 page each way.
        "fitToWidth": 1 if setup.fitToWidth is None else int(setup.fitToWidth),
        "fitToHeight": 1 if setup.fitToHeight is None else int(setup.fitToHeight),
        "footer": sheet.oddFooter.center.text,
        "widths": {k: v.width for k, v in sheet.column_dimensions.items()},
    }
