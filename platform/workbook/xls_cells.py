# Reads the cells of .xls workbooks (BIFF5 to BIFF8) and writes them on standard output, one JSON
# record a line. The program runs it as a separate process, with a time and a memory limit, so that
# a damaged file can only end this process, never the program.
#   python3 xls_cells.py --session MAX_SHEETS MAX_CELLS SECONDS
# reads the paths of the workbooks on standard input, one a line (each a JSON string), and answers
# each in turn; it ends at the end of its input. Each file may take SECONDS of processor time.
#   python3 xls_cells.py BOOK.xls MAX_SHEETS MAX_CELLS
# answers one file (exit code 0, or 2 for a refusal).
# The records of one file, in order:
#   {"book": {"date1904": false}}
#   {"sheet": "name"}                 a worksheet; its cells follow
#   {"t": [id, "text"]}               a text of the file, numbered from 0, given once before its
#                                     first use (a text repeated in many cells is written once)
#   [row, col, kind, value]           a cell: rows and columns count from 1; kind is "n" number,
#                                     "s" text (value: the id of its text), "b" Boolean, "e" error
#                                     value (its text, "#N/A"), "d" date serial (read with date1904),
#                                     "u" duration in days. Formula cells give their cached result.
#   {"end": CELLS}                    the file read whole
# or, at any point, the last record of the file:
#   {"error": CODE, ...}              CODE "encrypted" (with "package" true for an Office Open XML
#                                     workbook under a password), "sheets" (with "count"), "cells",
#                                     "number" (with "sheet" and "cell"), "damaged" (with "detail"),
#                                     "reader"
# Only worksheets are listed.
import json
import math
import re
import sys


class Refusal(Exception):
    def __init__(self, code, **fields):
        Exception.__init__(self, code)
        self.fields = dict(fields, error=code)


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


def write(record):
    sys.stdout.write(json.dumps(record, ensure_ascii=True, allow_nan=False))
    sys.stdout.write("\n")


def password_package(xlrd, path):
    """Whether the compound file holds an Office Open XML workbook encrypted under a password."""
    try:
        from xlrd import compdoc
        with open(path, "rb") as f:
            data = f.read()
        doc = compdoc.CompDoc(data, logfile=sys.stderr)
        return any(d.name in ("EncryptedPackage", "EncryptionInfo") for d in doc.dirlist)
    except Exception:
        return False


def read_book(xlrd, path, max_sheets, max_cells):
    formatting = True
    try:
        try:
            book = xlrd.open_workbook(path, on_demand=True, formatting_info=True, logfile=sys.stderr, verbosity=0)
        except NotImplementedError:  # formats of the oldest files: read without them
            formatting = False
            book = xlrd.open_workbook(path, on_demand=True, logfile=sys.stderr, verbosity=0)
    except xlrd.XLRDError as e:
        if "encrypt" in str(e).lower():
            raise Refusal("encrypted")
        if password_package(xlrd, path):
            raise Refusal("encrypted", package=True)
        raise Refusal("damaged", detail=str(e))
    try:
        if book.nsheets > max_sheets:
            raise Refusal("sheets", count=book.nsheets)
        formats = {}
        for key, f in book.format_map.items():
            formats[key] = f.format_str or ""
        duration_xf = set()
        for i, xf in enumerate(book.xf_list):
            if is_duration(formats.get(xf.format_key, "")):
                duration_xf.add(i)

        write({"book": {"date1904": book.datemode == 1}})
        texts = {}
        total = 0
        for index in range(book.nsheets):
            sh = book.sheet_by_index(index)
            write({"sheet": sh.name})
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
                        n = texts.get(v)
                        if n is None:
                            n = len(texts)
                            texts[v] = n
                            write({"t": [n, v]})
                        cell = [r + 1, c + 1, "s", n]
                    elif t == xlrd.XL_CELL_BOOLEAN:
                        cell = [r + 1, c + 1, "b", bool(v)]
                    elif t == xlrd.XL_CELL_ERROR:
                        cell = [r + 1, c + 1, "e", xlrd.error_text_from_code.get(v, "#N/A")]
                    else:
                        if not isinstance(v, float) or not math.isfinite(v) or abs(v) > 9.99999999999999e307:
                            raise Refusal("number", sheet=sh.name, cell="%s%d" % (column_letters(c + 1), r + 1))
                        kind = "n"
                        if formatting and sh.cell_xf_index(r, c) in duration_xf:
                            kind = "u"
                        elif t == xlrd.XL_CELL_DATE:
                            kind = "d"
                        cell = [r + 1, c + 1, kind, v]
                    write(cell)
                    total += 1
                    if total > max_cells:
                        raise Refusal("cells")
            book.unload_sheet(index)
        write({"end": total})
    finally:
        book.release_resources()


def answer(xlrd, path, max_sheets, max_cells):
    """Writes the records of one file; False when it was refused."""
    try:
        if xlrd is None:
            raise Refusal("reader")
        read_book(xlrd, path, max_sheets, max_cells)
        return True
    except Refusal as r:
        write(r.fields)
        return False
    except MemoryError:
        write({"error": "damaged", "detail": "memory"})
        return False
    except Exception as e:  # any other failure of the reader is a damaged file
        write({"error": "damaged", "detail": "%s: %s" % (type(e).__name__, e)})
        return False
    finally:
        sys.stdout.flush()


def main():
    try:
        import xlrd
    except ImportError:
        xlrd = None
    if sys.argv[1] == "--session":
        max_sheets, max_cells, seconds = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
        try:
            import resource
        except ImportError:
            resource = None
        for line in sys.stdin:
            if not line.strip():
                continue
            path = json.loads(line)
            if resource is not None:
                # Each file gets its own processor time, counted from what the process used so far.
                used = resource.getrusage(resource.RUSAGE_SELF)
                spent = int(used.ru_utime + used.ru_stime) + 1
                soft, hard = resource.getrlimit(resource.RLIMIT_CPU)
                limit = spent + seconds + 1
                if hard != resource.RLIM_INFINITY:
                    limit = min(limit, hard)
                try:
                    resource.setrlimit(resource.RLIMIT_CPU, (limit, hard))
                except (ValueError, OSError):
                    pass
            answer(xlrd, path, max_sheets, max_cells)
        return 0
    return 0 if answer(xlrd, sys.argv[1], int(sys.argv[2]), int(sys.argv[3])) else 2


if __name__ == "__main__":
    sys.exit(main())
