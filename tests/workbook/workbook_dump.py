# Prints, as JSON, what a real spreadsheet reader (openpyxl) finds in an .xlsx workbook: every
# worksheet with its title, merged ranges, column widths, row heights, page margins, the cells
# that hold a value, the cells named after the path (whatever they hold), and the pictures
# anchored in its drawing.
#   python3 workbook_dump.py BOOK.xlsx [CELL ...]
import json
import re
import sys
import zipfile

import openpyxl


def cell_info(c):
    v = c.value
    if hasattr(v, "isoformat"):
        v = v.isoformat()
    f = c.font
    return {
        "v": v,
        "t": c.data_type,
        "is_date": bool(c.is_date),
        "fmt": c.number_format,
        "font": f.name,
        "size": float(f.sz) if f.sz is not None else None,
        "bold": bool(f.b),
        "underline": f.u,
        "align": c.alignment.horizontal,
        "border": [c.border.left.style, c.border.right.style, c.border.top.style, c.border.bottom.style],
    }


def pictures(path):
    out = []
    with zipfile.ZipFile(path) as z:
        for name in sorted(n for n in z.namelist() if re.match(r"xl/drawings/drawing\d+\.xml$", n)):
            xml = z.read(name).decode("utf-8")
            rels = z.read(name.replace("drawings/", "drawings/_rels/") + ".rels").decode("utf-8")
            for anchor in re.findall(r"<xdr:(?:one|two)CellAnchor.*?</xdr:(?:one|two)CellAnchor>", xml, re.S):
                frm = re.search(r"<xdr:from><xdr:col>(\d+)</xdr:col><xdr:colOff>(\d+)</xdr:colOff>"
                                r"<xdr:row>(\d+)</xdr:row><xdr:rowOff>(\d+)</xdr:rowOff></xdr:from>", anchor)
                ext = re.search(r'<a:ext cx="(\d+)" cy="(\d+)"/>', anchor)
                rid = re.search(r'r:embed="([^"]+)"', anchor)
                target = re.search(r'Id="%s"[^>]*Target="([^"]+)"' % rid.group(1), rels) if rid else None
                out.append({
                    "col": int(frm.group(1)), "colOff": int(frm.group(2)),
                    "row": int(frm.group(3)), "rowOff": int(frm.group(4)),
                    "cx": int(ext.group(1)), "cy": int(ext.group(2)),
                    "embedded": bool(rid) and "External" not in rels,
                    "media": target.group(1) if target else None,
                })
    return out


def main():
    path, probes = sys.argv[1], sys.argv[2:]
    wb = openpyxl.load_workbook(path)
    sheets = []
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    cells[c.coordinate] = cell_info(c)
        m = ws.page_margins
        sheets.append({
            "title": ws.title,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
            "heights": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
            "margins": [m.left, m.right, m.top, m.bottom, m.header, m.footer],
            "cells": cells,
            "probes": {p: cell_info(ws[p]) for p in probes},
        })
    json.dump({"sheets": sheets, "pictures": pictures(path)}, sys.stdout, ensure_ascii=False)


main()
