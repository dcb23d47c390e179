# Reads the cells of an .xls workbook (BIFF5 to BIFF8) and prints them as JSON on standard output.
# The program runs it as a separate process, with a time and a memory limit, so that a damaged file
# can only end this process, never the program.
#   python3 xls_cells.py BOOK.xls MAX_SHEETS MAX_CELLS
# Output (exit code 0):
#   {"date1904": false, "sheets": [{"name": "...", "cells": [[row, col, kind, value], ...]}]}
#   rows and columns count from 1; kind is "n" number, "s" text, "b" Boolean, "e" error value
#   (its text, "#N/A"), "d" date serial (to be read with date1904), "u" duration in days.
#   Formula cells give their cached result. Only worksheets are listed.
# A refusal (exit code 2): {"error": CODE, ...} with CODE "encrypted", "sheets" (with "count"),
# "cells", "number" (with "sheet" and "cell"), "damaged" (with "detail").
import json
import math
import re
import sys


def refuse(code, **fields):
    fields["error"] = code
    sys.stdout.write(json.dumps(fields))
    sys.stdout.flush()
    sys.exit(2)


def column_letters(col):
    s = ""
    while col > 0:
        col, rem = divmod(col - 1, 26)
        s = chr(65 + rem) + s
    return s


_quoted = re.compile(r'"[^"]*"|\\.|_.|\*.')
_elapsed = re.compile(r"\[[hHmMsS]+\]")


def is_duration(fmt):
    return bool(_elapsed.search(_quoted.sub("", fmt.split(";")[0])))


def main():
    path = sys.argv[1]
    max_sheets = int(sys.argv[2])
    max_cells = int(sys.argv[3])
    try:
        import xlrd
    except ImportError:
        refuse("reader")
    formatting = True
    try:
        try:
            book = xlrd.open_workbook(path, on_demand=True, formatting_info=True, logfile=sys.stderr, verbosity=0)
        except NotImplementedError:  # formats of the oldest files: read without them
            formatting = False
            book = xlrd.open_workbook(path, on_demand=True, logfile=sys.stderr, verbosity=0)
    except xlrd.XLRDError as e:
        if "encrypt" in str(e).lower():
            refuse("encrypted")
        refuse("damaged", detail=str(e))
    if book.nsheets > max_sheets:
        refuse("sheets", count=book.nsheets)

    formats = {}
    for key, f in book.format_map.items():
        formats[key] = f.format_str or ""
    duration_xf = set()
    for i, xf in enumerate(book.xf_list):
        if is_duration(formats.get(xf.format_key, "")):
            duration_xf.add(i)

    sheets = []
    total = 0
    for index in range(book.nsheets):
        sh = book.sheet_by_index(index)
        cells = []
        for r in range(sh.nrows):
            types = sh.row_types(r)
            values = sh.row_values(r)
            for c in range(len(types)):
                t = types[c]
                if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                v = values[c]
                if t == xlrd.XL_CELL_TEXT:
                    if v == "":
                        continue
                    cell = [r + 1, c + 1, "s", v]
                elif t == xlrd.XL_CELL_BOOLEAN:
                    cell = [r + 1, c + 1, "b", bool(v)]
                elif t == xlrd.XL_CELL_ERROR:
                    cell = [r + 1, c + 1, "e", xlrd.error_text_from_code.get(v, "#N/A")]
                else:
                    if not isinstance(v, float) or not math.isfinite(v) or abs(v) > 9.99999999999999e307:
                        refuse("number", sheet=sh.name, cell="%s%d" % (column_letters(c + 1), r + 1))
                    kind = "n"
                    if formatting and sh.cell_xf_index(r, c) in duration_xf:
                        kind = "u"
                    elif t == xlrd.XL_CELL_DATE:
                        kind = "d"
                    cell = [r + 1, c + 1, kind, v]
                cells.append(cell)
                total += 1
                if total > max_cells:
                    refuse("cells")
        sheets.append({"name": sh.name, "cells": cells})
        book.unload_sheet(index)
    json.dump({"date1904": book.datemode == 1, "sheets": sheets}, sys.stdout, ensure_ascii=True, allow_nan=False)
    sys.stdout.flush()


if __name__ == "__main__":
    try:
        main()
    except MemoryError:
        refuse("damaged", detail="memory")
    except SystemExit:
        raise
    except Exception as e:  # any other failure of the reader is a damaged file
        refuse("damaged", detail="%s: %s" % (type(e).__name__, e))
