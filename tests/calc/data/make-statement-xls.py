#!/usr/bin/python3
# Writes statement.xls, the small workbook StatementReaderTest reads: a
# bank-style sheet with a title, a header with units, dates as date cells, as
# a bare day number and as text, figures as numbers and as text, a
# prepayment and a totals row. Needs Debian's python3-xlwt; run it only to
# change the fixture.
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
notes = book.add_sheet("说明")
notes.write(0, 0, "本文件由网上银行导出")
sheet = book.add_sheet("还款明细")
date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
money_style = xlwt.easyxf(num_format_str="#,##0.00")

sheet.write(0, 0, "个人住房贷款还款明细")
sheet.write(1, 0, "借款人：张**")
for col, title in enumerate(["期数", "还款日期", "应还金额（元）", "归还本金", "归还利息", "剩余本金", "摘要"]):
    sheet.write(2, col, title)

serial = (datetime.date(2021, 9, 27) - datetime.date(1899, 12, 30)).days
rows = [
    [1, (datetime.date(2021, 8, 27), date_style), 5183.75, 961.25, 4222.50, 899038.75, "正常还款"],
    [2, serial, 5183.75, 965.76, 4217.99, 898072.99, "正常还款"],
    ["", "2021/10/15", 100000, 100000, 0, 798072.99, "提前还款"],
    [3, "2021年10月27日", "¥4,610.80", 866.55, 3744.25, 797206.44, "正常还款"],
]
for r, row in enumerate(rows, start=3):
    for col, value in enumerate(row):
        if isinstance(value, tuple):
            sheet.write(r, col, value[0], value[1])
        elif isinstance(value, float):
            sheet.write(r, col, value, money_style)
        else:
            sheet.write(r, col, value)
sheet.write(7, 0, "合计")
sheet.write(7, 2, 114978.30, money_style)
book.save("statement.xls")
