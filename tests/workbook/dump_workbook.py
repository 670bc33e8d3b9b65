#!/usr/bin/python3
"""Dumps every sheet and cell of an .xls file as JSON, read with xlrd, for the workbook tests.

Usage: dump_workbook.py FILE. Cell types are xlrd's (0 empty, 1 text, 2 number, 4 boolean, 6 blank, ...); each cell
names its format, and the formats are listed once with the properties the tests look at. Each sheet says whether
its window is selected and whether it is the active one (xlrd calls that sheet_visible). Defined names give their
scope (a sheet index, -1 for the workbook) and the rows and columns of their area.
"""
import json
import sys

import xlrd


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True, on_demand=False)
    formats = []
    for xf in book.xf_list:
        font = book.font_list[xf.font_index]
        formats.append({
            "bold": bool(font.bold),
            "height": font.height,
            "wrap": bool(xf.alignment.text_wrapped),
            "horizontal": xf.alignment.hor_align,
            "vertical": xf.alignment.vert_align,
            "fill": xf.background.fill_pattern,
            "fillColour": xf.background.pattern_colour_index,
            "borders": [xf.border.left_line_style, xf.border.right_line_style,
                        xf.border.top_line_style, xf.border.bottom_line_style],
        })
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            cells = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                cells.append({"type": cell.ctype, "value": cell.value, "format": cell.xf_index})
            rows.append(cells)
        sheets.append({
            "name": sheet.name,
            "rows": rows,
            "merged": [list(m) for m in sheet.merged_cells],
            "widths": [sheet.colinfo_map[c].width if c in sheet.colinfo_map else None for c in range(sheet.ncols)],
            "heights": [sheet.rowinfo_map[r].height if r in sheet.rowinfo_map else None for r in range(sheet.nrows)],
            "frozen": bool(sheet.panes_are_frozen),
            "frozenRows": sheet.horz_split_pos,
            "selected": bool(sheet.sheet_selected),
            "active": bool(sheet.sheet_visible),
        })
    names = []
    for name in book.name_obj_list:
        names.append({"name": name.name, "builtin": bool(name.builtin), "scope": name.scope,
                      "area": list(name.area2d(clipped=False)[1:])})
    json.dump({"codepage": book.codepage, "formats": formats, "sheets": sheets, "names": names}, sys.stdout,
              ensure_ascii=True)


if __name__ == "__main__":
    main()
