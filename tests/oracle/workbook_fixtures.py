#!/usr/bin/python3
"""Workbooks made by outside programs, and what outside readers see in them.

Run from this folder with Debian's Python (/usr/bin/python3, which has
python3-xlwt, python3-xlrd and python3-openpyxl), with LibreOffice (soffice)
and Gnumeric (ssconvert) installed. Writes tests/data/workbooks/:

  xlwt_values.xls      python3-xlwt: numbers, texts, dates, times, booleans,
                       number formats that are and are not dates, two sheets
  xlwt_strings.xls     python3-xlwt: 6,000 distinct texts (shared strings
                       spread over many CONTINUE records)
  xlwt_long_text.xls   python3-xlwt: 12 rows, one a text of 20,000 characters
  lo_saved.xls/.xlsx   LibreOffice Calc, from the flat ODF sheet in this
                       script: formulas with their cached results (number,
                       text, empty text, boolean, error, date, time, array),
                       rich text, dates and times
  gnumeric_saved.xls   Gnumeric's ssconvert, from lo_saved.xlsx
  openpyxl_cells.xlsx  python3-openpyxl, its sheet XML then patched by hand
                       for what openpyxl does not write: an inline string,
                       rich and phonetic runs, formulas with cached values
                       (number, text, boolean, error, array)
  crafted_records.xls  BIFF8 records written by hand (RSTRING, LABEL, RK,
                       MULRK, BOOLERR, FORMULA with STRING over CONTINUE,
                       ARRAY) in a compound file written by hand
  crafted_1904.xls     the same with dates counted from 1904
  encrypted_ooxml.xlsx a compound file holding EncryptionInfo and
                       EncryptedPackage (what Excel saves with a password)
  filepass.xls         a BIFF8 workbook with a FILEPASS record
  zip_bomb.xlsx        a sheet part inflating to 64 MiB (about 64 KiB zipped)
  zip_bomb_lying.xlsx  the same, its zip headers claiming 1,000 bytes
  cell_beyond_rows.xlsx, cell_beyond_cols.xlsx  cell references XFD1048577, XFE1
  sheet_twice.xls/.xlsx  two sheet entries naming the same cells

Beside each readable workbook, <name>.expected.txt holds every cell as
python3-xlrd (Excel 97) or python3-openpyxl (Excel 2007, data_only=True for
the cached values, data_only=False to see which cells hold formulas) reads
it: "S<TAB>index<TAB>name" per sheet, then "C<TAB>sheet<TAB>row<TAB>col<TAB>
kind<TAB>value" per non-empty cell, rows and columns from 0. kind is number,
date, text, bool or error, prefixed with "f" for formula cells where the
reader tells (openpyxl). Numbers are Python's repr; dates are days since
1899-12-30 (xlrd: the raw serial, moved by 1462 days for a 1904 workbook
unless it is a time of day alone, below 1;
openpyxl: openpyxl.utils.datetime.to_excel of the value it gives); texts
escape backslash, tab, CR and LF.

Also writes the seeds of fuzz/fuzz_xlsxreader and fuzz/fuzz_xlsreader.
"""
import datetime
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

import openpyxl
import openpyxl.utils.datetime
import xlrd
import xlwt

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'workbooks')


def esc(text):
    return text.replace('\\', '\\\\').replace('\t', '\\t').replace('\r', '\\r').replace('\n', '\\n')


# ---- expected tables -------------------------------------------------------

def xlrd_table(path):
    book = xlrd.open_workbook(path)
    lines = []
    for i, sh in enumerate(book.sheets()):
        lines.append('S\t%d\t%s' % (i, esc(sh.name)))
    for i, sh in enumerate(book.sheets()):
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                t = cell.ctype
                if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if t == xlrd.XL_CELL_NUMBER:
                    kind, value = 'number', repr(float(cell.value))
                elif t == xlrd.XL_CELL_DATE:
                    v = float(cell.value)
                    if book.datemode == 1 and v >= 1:
                        # Both serials name the same moment for xlrd; a
                        # time of day alone (below 1) stays as it is.
                        assert xlrd.xldate_as_tuple(v, 1) == xlrd.xldate_as_tuple(v + 1462, 0)
                        v += 1462
                    kind, value = 'date', repr(v)
                elif t == xlrd.XL_CELL_TEXT:
                    kind, value = 'text', esc(cell.value)
                elif t == xlrd.XL_CELL_BOOLEAN:
                    kind, value = 'bool', str(int(cell.value))
                elif t == xlrd.XL_CELL_ERROR:
                    kind, value = 'error', xlrd.error_text_from_code[cell.value]
                else:
                    raise ValueError(t)
                lines.append('C\t%d\t%d\t%d\t%s\t%s' % (i, r, c, kind, value))
    return lines


def openpyxl_table(path):
    values = openpyxl.load_workbook(path, data_only=True)
    formulas = openpyxl.load_workbook(path, data_only=False)
    lines = []
    for i, name in enumerate(values.sheetnames):
        lines.append('S\t%d\t%s' % (i, esc(name)))
    for i, name in enumerate(values.sheetnames):
        ws, wf = values[name], formulas[name]
        for row in ws.iter_rows():
            for cell in row:
                v = cell.value
                if v is None:
                    continue
                f = wf.cell(cell.row, cell.column).value
                is_formula = (isinstance(f, str) and f.startswith('=')) or type(f).__name__ == 'ArrayFormula'
                t = cell.data_type
                if t == 'n':
                    kind, value = 'number', repr(float(v))
                elif t == 'd':
                    kind, value = 'date', repr(float(openpyxl.utils.datetime.to_excel(v)))
                elif t in ('s', 'str', 'inlineStr'):
                    kind, value = 'text', esc(str(v))
                elif t == 'b':
                    kind, value = 'bool', str(int(bool(v)))
                elif t == 'e':
                    kind, value = 'error', str(v)
                else:
                    raise ValueError(t)
                lines.append('C\t%d\t%d\t%d\t%s%s\t%s' % (i, cell.row - 1, cell.column - 1,
                                                          'f' if is_formula else '', kind, value))
    return lines


def write_expected(name, lines):
    with open(os.path.join(OUT, name + '.expected.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


# ---- python3-xlwt ----------------------------------------------------------

def xlwt_values():
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Values')
    date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
    time = xlwt.easyxf(num_format_str='hh:mm:ss')
    stamp = xlwt.easyxf(num_format_str='dd/mm/yyyy hh:mm')
    for c, h in enumerate(['Angle', 'Name', 'Day', 'Time', 'Stamp', 'Flag']):
        ws.write(0, c, h)
    rows = [
        (45.0, 'North-east', datetime.date(2024, 3, 15), datetime.time(6, 30), datetime.datetime(2024, 3, 15, 18, 45), True),
        (-2.5, 'Ångström', datetime.date(1900, 3, 1), datetime.time(0, 0, 1), datetime.datetime(1999, 12, 31, 23, 59), False),
        (1e10, '日本語', datetime.date(2100, 12, 31), datetime.time(23, 59, 59), datetime.datetime(2000, 2, 29, 12, 0), True),
        (0.1, 'a "quoted" text', datetime.date(1970, 1, 1), datetime.time(12, 0), datetime.datetime(1970, 1, 1, 0, 0), False),
        (123456789012.0, 'tab\there', datetime.date(2024, 2, 29), datetime.time(18, 15, 30), datetime.datetime(2024, 2, 29, 6, 0), True),
        (7, 'line\nbreak', None, None, None, None),
    ]
    for r, row in enumerate(rows, start=1):
        for c, v in enumerate(row):
            if v is None:
                continue
            style = [None, None, date, time, stamp, None][c]
            if style is None:
                ws.write(r, c, v)
            else:
                ws.write(r, c, v, style)
    ws2 = wb.add_sheet('Formats')
    for r, (v, fmt) in enumerate([(1.5, '0.00'), (2.5, '"days" 0'), (3.5, '[Red]0.0'), (4.5, '0.0\\h'),
                                  (45000.25, 'd-mmm-yy'), (0.75, '[h]:mm'), (45000.5, 'yyyy"y"')]):
        ws2.write(r, 0, fmt)
        ws2.write(r, 1, v, xlwt.easyxf(num_format_str=fmt))
    path = os.path.join(OUT, 'xlwt_values.xls')
    wb.save(path)
    write_expected('xlwt_values', xlrd_table(path))


def xlwt_strings():
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Strings')
    for i in range(6000):
        ws.write(i, 0, 'Text number %04d with some length to fill records é' % i)
        ws.write(i, 1, i * 0.5)
    path = os.path.join(OUT, 'xlwt_strings.xls')
    wb.save(path)
    write_expected('xlwt_strings', xlrd_table(path))


def xlwt_long_text():
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Long')
    for i in range(12):
        ws.write(i, 0, i + 1)
        ws.write(i, 1, ('%d' % (i % 10)) * 20000 if i == 5 else 'row %d' % i)
    path = os.path.join(OUT, 'xlwt_long_text.xls')
    wb.save(path)
    write_expected('xlwt_long_text', xlrd_table(path))


# ---- LibreOffice and Gnumeric ----------------------------------------------

FODS = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:date-style style:name="D1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
  <number:time-style style:name="T1"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
  <style:style style:name="cd" style:family="table-cell" style:data-style-name="D1"/>
  <style:style style:name="ct" style:family="table-cell" style:data-style-name="T1"/>
  <style:style style:name="bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Computed">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>y</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>twice</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>label</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>big</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>ratio</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>day</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>hour</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>blank</text:p></table:table-cell>
   </table:table-row>
   %ROWS%
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>rich <text:span text:style-name="bold">bold</text:span> end</text:p></table:table-cell>
    <table:table-cell table:formula="of:=SUMPRODUCT([.A2:.A4];[.B2:.B4])"/>
    <table:table-cell table:formula="of:=NA()"/>
    <table:table-cell office:value-type="date" office:date-value="2024-03-15T00:00:00" table:style-name="cd"/>
    <table:table-cell office:value-type="time" office:time-value="PT13H45M00S" table:style-name="ct"/>
    <table:table-cell office:value-type="boolean" office:boolean-value="true"/>
   </table:table-row>
  </table:table>
  <table:table table:name="Plain">
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="3.25"/>
    <table:table-cell office:value-type="string"><text:p>only text</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
'''

ROW = '''<table:table-row>
    <table:table-cell office:value-type="float" office:value="%(x)s"/>
    <table:table-cell office:value-type="float" office:value="%(y)s"/>
    <table:table-cell table:formula="of:=[.A%(n)d]*2"/>
    <table:table-cell table:formula="of:=IF([.A%(n)d]&gt;1;&quot;high&quot;;&quot;low&quot;)"/>
    <table:table-cell table:formula="of:=[.A%(n)d]&gt;1"/>
    <table:table-cell table:formula="of:=[.B%(n)d]/[.A%(n)d]"/>
    <table:table-cell table:formula="of:=DATE(2024;3;[.A%(n)d]+1)" table:style-name="cd"/>
    <table:table-cell table:formula="of:=TIME([.A%(n)d]+6;30;0)" table:style-name="ct"/>
    <table:table-cell table:formula="of:=&quot;&quot;"/>
   </table:table-row>'''


def soffice(src, fmt, outdir):
    subprocess.run(['soffice', '--headless', '--convert-to', fmt, '--outdir', outdir, src],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def libreoffice_and_gnumeric():
    rows = '\n'.join(ROW % {'x': x, 'y': y, 'n': n} for n, (x, y) in enumerate([(0, 4), (1.5, 3), (3, 0.5)], start=2))
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'lo_saved.fods')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(FODS.replace('%ROWS%', rows))
        soffice(src, 'xls:MS Excel 97', tmp)
        soffice(src, 'xlsx:Calc MS Excel 2007 XML', tmp)
        for ext in ('xls', 'xlsx'):
            shutil.copy(os.path.join(tmp, 'lo_saved.' + ext), OUT)
    write_expected('lo_saved_xls', xlrd_table(os.path.join(OUT, 'lo_saved.xls')))
    write_expected('lo_saved_xlsx', openpyxl_table(os.path.join(OUT, 'lo_saved.xlsx')))
    gnumeric = os.path.join(OUT, 'gnumeric_saved.xls')
    subprocess.run(['ssconvert', '--export-type=Gnumeric_Excel:excel_biff8', os.path.join(OUT, 'lo_saved.xlsx'),
                    gnumeric], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    write_expected('gnumeric_saved', xlrd_table(gnumeric))


# ---- python3-openpyxl, patched ---------------------------------------------

def openpyxl_cells():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = 'Cells'
    ws['A1'] = 'date'
    ws['B1'] = datetime.datetime(2024, 3, 15, 0, 0)
    ws['B1'].number_format = 'yyyy-mm-dd'
    ws['A2'] = 'time'
    ws['B2'] = datetime.time(6, 30, 15)
    ws['A3'] = 'bool'
    ws['B3'] = True
    ws['C3'] = False
    ws['A4'] = 'error'
    ws['B4'] = '#N/A'
    ws['B4'].data_type = 'e'
    ws['A5'] = 'shared'
    ws['B5'] = 'shared'  # the same shared string as A5
    ws['A6'] = 'custom date'
    ws['B6'] = 45366.75
    ws['B6'].number_format = '[$-409]d\\ mmm\\ yyyy h:mm AM/PM'
    ws['A7'] = 'not a date'
    ws['B7'] = 12.5
    ws['B7'].number_format = '"Temp (m/s)" 0.0'
    ws['A8'] = 'formula'
    ws['B8'] = 42
    ws['C8'] = '=B8*2'
    ws['D8'] = '=A8&"!"'
    ws['E8'] = '=B8>40'
    ws['F8'] = '=1/0'
    ws['G8'] = '=B8*1'  # no cached value: a blank cell for every reader
    ws['A9'] = 'inline'
    ws['A10'] = 'rich'
    ws['A11'] = 'array'
    ws['B11'] = '=SUM(B8:B8*2)'  # made an array formula below
    ws['A12'] = 'elapsed'
    ws['B12'] = 1.25
    ws['B12'].number_format = '[h]:mm:ss'
    ws2 = wb.create_sheet('Second')
    ws2['C3'] = 'far'
    ws2['AA100'] = 1.0
    path = os.path.join(OUT, 'openpyxl_cells.xlsx')
    wb.save(path)

    # openpyxl writes neither inline nor rich strings nor cached formula values.
    with zipfile.ZipFile(path) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    sheet = parts['xl/worksheets/sheet1.xml'].decode('utf-8')
    reps = [
        ('<c r="C8"><f>B8*2</f><v></v></c>', '<c r="C8"><f>B8*2</f><v>84</v></c>'),
        ('<c r="D8"><f>A8&amp;"!"</f><v></v></c>', '<c r="D8" t="str"><f>A8&amp;"!"</f><v>formula!</v></c>'),
        ('<c r="E8"><f>B8&gt;40</f><v></v></c>', '<c r="E8" t="b"><f>B8&gt;40</f><v>1</v></c>'),
        ('<c r="F8"><f>1/0</f><v></v></c>', '<c r="F8" t="e"><f>1/0</f><v>#DIV/0!</v></c>'),
        ('<c r="B11"><f>SUM(B8:B8*2)</f><v></v></c>',
         '<c r="B11"><f t="array" ref="B11:B11">SUM(B8:B8*2)</f><v>84</v></c>'),
    ]
    for old, new in reps:
        assert old in sheet, old
        sheet = sheet.replace(old, new)
    sheet = sheet.replace('</row><row r="10"',
                          '<c r="B9" t="inlineStr"><is><t xml:space="preserve">inline </t><r><t>runs</t></r></is></c>'
                          '</row><row r="10"', 1)
    # This openpyxl writes every text inline: add the shared strings by hand,
    # one used twice and one of rich runs with a phonetic run.
    for old, new in [('<c r="A5" t="inlineStr"><is><t>shared</t></is></c>', '<c r="A5" t="s"><v>0</v></c>'),
                     ('<c r="B5" t="inlineStr"><is><t>shared</t></is></c>', '<c r="B5" t="s"><v>0</v></c>')]:
        assert old in sheet, old
        sheet = sheet.replace(old, new)
    sheet = sheet.replace('</row><row r="11"', '<c r="B10" t="s"><v>1</v></c></row><row r="11"', 1)
    ns = 'http://schemas.openxmlformats.org'
    parts['xl/sharedStrings.xml'] = (
        '<sst xmlns="%s/spreadsheetml/2006/main" count="3" uniqueCount="2"><si><t>shared</t></si>'
        '<si><r><rPr><b/></rPr><t>Rich</t></r><r><t xml:space="preserve"> text</t></r>'
        '<rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si></sst>' % ns).encode('utf-8')
    rels = parts['xl/_rels/workbook.xml.rels'].decode('utf-8')
    parts['xl/_rels/workbook.xml.rels'] = rels.replace(
        '</Relationships>', '<Relationship Id="rIdSst" Type="%s/officeDocument/2006/relationships/sharedStrings" '
        'Target="sharedStrings.xml"/></Relationships>' % ns).encode('utf-8')
    types = parts['[Content_Types].xml'].decode('utf-8')
    parts['[Content_Types].xml'] = types.replace(
        '</Types>', '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
        'officedocument.spreadsheetml.sharedStrings+xml"/></Types>').encode('utf-8')
    parts['xl/worksheets/sheet1.xml'] = sheet.encode('utf-8')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, data in parts.items():
            z.writestr(n, data)
    write_expected('openpyxl_cells', openpyxl_table(path))


# ---- hand-written records --------------------------------------------------

def rec(rtype, data):
    return struct.pack('<HH', rtype, len(data)) + data


def ustr(text, lenfmt='<H'):
    try:
        raw = text.encode('latin-1')
        return struct.pack(lenfmt, len(text)) + b'\x00' + raw
    except UnicodeEncodeError:
        return struct.pack(lenfmt, len(text)) + b'\x01' + text.encode('utf-16-le')


def rk_int(v):
    return ((v << 2) | 2) & 0xFFFFFFFF


def rk_float(v, times100=False):
    bits = struct.unpack('<Q', struct.pack('<d', v))[0]
    assert bits & 0x3FFFFFFFF == 0
    return (bits >> 32) | (1 if times100 else 0)


def compound_file(streams):
    """A version 3 compound file of the given streams, each padded to 4096
    bytes or more so that none lives in the mini stream."""
    SEC = 512
    body, fat_chain, start = [], [], {}
    for name, data in streams:
        data = data + b'\x00' * (max(4096, len(data)) - len(data))
        n = (len(data) + SEC - 1) // SEC
        start[name] = (len(fat_chain), len(data))
        first = len(fat_chain)
        fat_chain += [first + i + 1 for i in range(n - 1)] + [0xFFFFFFFE]
        body.append(data + b'\x00' * (n * SEC - len(data)))
    # Directory (one sector, up to three streams) then the FAT sectors.
    dir_sector = len(fat_chain)
    fat_chain.append(0xFFFFFFFE)
    nfat = 1
    while nfat * 128 < len(fat_chain) + nfat:
        nfat += 1
    fat_start = len(fat_chain)
    fat_chain += [0xFFFFFFFD] * nfat
    fat = fat_chain + [0xFFFFFFFF] * (nfat * 128 - len(fat_chain))

    def entry(name, typ, child, right, first, size):
        n = name.encode('utf-16-le') + b'\x00\x00' if name else b''
        return (n + b'\x00' * (64 - len(n)) + struct.pack('<HBB', len(n), typ, 1) +
                struct.pack('<III', 0xFFFFFFFF, right, child) + b'\x00' * 36 + struct.pack('<II', first, size) + b'\x00' * 4)
    names = [s[0] for s in streams]
    d = entry('Root Entry', 5, 1, 0xFFFFFFFF, 0xFFFFFFFE, 0)
    for i, name in enumerate(names):
        right = i + 2 if i + 1 < len(names) else 0xFFFFFFFF
        d += entry(name, 2, 0xFFFFFFFF, right, *start[name])
    d += b'\x00' * (SEC - len(d))
    assert len(d) == SEC
    header = (b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\x00' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) +
              b'\x00' * 10 + struct.pack('<IIIIIIII', nfat, dir_sector, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0))
    difat = [fat_start + i for i in range(nfat)] + [0xFFFFFFFF] * (109 - nfat)
    header += struct.pack('<109I', *difat)
    assert len(header) == 512
    return header + b''.join(body) + d + b''.join(struct.pack('<128I', *fat[i * 128:(i + 1) * 128]) for i in range(nfat))


def biff_globals(sheets, sst, date1904=False, extra=b'', same_place=False):
    """The globals substream; sheets are (name, substream) pairs, placed after
    it (with same_place, every sheet entry points at the first sheet)."""
    bof = rec(0x0809, struct.pack('<HHHHII', 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 6))
    fmts = rec(0x041E, struct.pack('<H', 164) + ustr('hh:mm')) + rec(0x041E, struct.pack('<H', 165) + ustr('"Day" 0'))

    def xf(fmt, style):
        return rec(0x00E0, struct.pack('<HHHBBHIIH', 0, fmt, 0xFFF5 if style else 1, 0x20, 0, 0, 0, 0, 0x20C0))
    xfs = b''.join(xf(0, True) for _ in range(15)) + xf(0, False) + xf(14, False) + xf(164, False) + xf(165, False)
    font = rec(0x0031, struct.pack('<HHHHHBBBB', 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + struct.pack('<BB', 5, 0) + b'Arial')
    head = bof + extra + (rec(0x0022, struct.pack('<H', 1)) if date1904 else b'') + font * 5 + fmts + xfs
    # SST split by hand: the long second string goes on in a CONTINUE record,
    # its rest in 16-bit characters.
    s0 = ustr(sst[0])
    long_text = sst[1]
    part1 = struct.pack('<HB', len(long_text), 0) + long_text[:10].encode('latin-1')
    part2 = b'\x01' + long_text[10:].encode('utf-16-le')
    sst_rec = rec(0x00FC, struct.pack('<II', 3, len(sst)) + s0 + part1) + rec(0x003C, part2)
    for s in sst[2:]:
        sst_rec += rec(0x003C, ustr(s))  # a string starting a CONTINUE: no extra option byte
    eof = rec(0x000A, b'')
    bs_len = sum(len(rec(0x0085, struct.pack('<IBB', 0, 0, 0) + ustr(n, '<B'))) for n, _ in sheets)
    offset = len(head) + bs_len + len(sst_rec) + len(eof)
    boundsheets, bodies = b'', b''
    for name, body in sheets:
        place = offset if same_place else offset + len(bodies)
        boundsheets += rec(0x0085, struct.pack('<IBB', place, 0, 0) + ustr(name, '<B'))
        bodies += body
    return head + boundsheets + sst_rec + eof + bodies


def sheet_stream(cells):
    return rec(0x0809, struct.pack('<HHHHII', 0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 6)) + cells + rec(0x000A, b'')


def crafted_cells():
    c = b''
    c += rec(0x00FD, struct.pack('<HHHI', 0, 0, 15, 0))                             # LABELSST
    c += rec(0x00FD, struct.pack('<HHHI', 0, 1, 15, 1))                             # the continued string
    c += rec(0x0204, struct.pack('<HHH', 1, 0, 15) + ustr('label Ünïcode ☺'))       # LABEL
    rich = ustr('rich')                                                             # RSTRING: text and runs
    c += rec(0x00D6, struct.pack('<HHH', 1, 1, 15) + rich + struct.pack('<H', 1) + struct.pack('<HH', 0, 1))
    c += rec(0x0203, struct.pack('<HHHd', 2, 0, 15, -0.125))                        # NUMBER
    c += rec(0x027E, struct.pack('<HHHI', 2, 1, 15, rk_int(-7)))                    # RK integer
    c += rec(0x027E, struct.pack('<HHHI', 2, 2, 15, rk_int(1234) | 1))              # RK integer / 100
    c += rec(0x027E, struct.pack('<HHHI', 2, 3, 15, rk_float(2.5)))                 # RK float
    c += rec(0x00BD, struct.pack('<HH', 3, 0) + struct.pack('<HI', 15, rk_int(1)) + struct.pack('<HI', 16, rk_int(45366)) +
             struct.pack('<HI', 17, rk_float(0.5)) + struct.pack('<HI', 18, rk_int(3)) + struct.pack('<H', 3))  # MULRK
    c += rec(0x0205, struct.pack('<HHHBB', 4, 0, 15, 1, 0))                         # BOOLERR true
    c += rec(0x0205, struct.pack('<HHHBB', 4, 1, 15, 0, 0))                         # BOOLERR false
    c += rec(0x0205, struct.pack('<HHHBB', 4, 2, 15, 0x07, 1))                      # BOOLERR #DIV/0!
    c += rec(0x0205, struct.pack('<HHHBB', 4, 3, 15, 0x2A, 1))                      # BOOLERR #N/A
    fml = struct.pack('<HBB', 0, 0, 0)  # flags, reserved (chn 4 bytes follow), then an empty rgce
    ptg = struct.pack('<IH', 0, 3) + b'\x1E\x01\x00'                               # chn, cce, PtgInt 1

    def formula(r, col, xf, result):
        return rec(0x0006, struct.pack('<HHH', r, col, xf) + result + struct.pack('<H', 0) + ptg)
    c += formula(5, 0, 15, struct.pack('<d', 6.75))                                 # number result
    c += formula(5, 1, 16, struct.pack('<d', 45366.5))                              # date result
    c += formula(5, 2, 15, struct.pack('<BBBBHH', 1, 0, 1, 0, 0, 0xFFFF))           # boolean result
    c += formula(5, 3, 15, struct.pack('<BBBBHH', 2, 0, 0x17, 0, 0, 0xFFFF))        # error #REF!
    c += formula(5, 4, 15, struct.pack('<BBBBHH', 3, 0, 0, 0, 0, 0xFFFF))           # empty text
    text = 'formula text ' * 700                                                    # 9,100 characters
    c += formula(6, 0, 15, struct.pack('<BBBBHH', 0, 0, 0, 0, 0, 0xFFFF))           # text result: STRING follows
    first = struct.pack('<HB', len(text), 0) + text[:8000].encode('latin-1')
    c += rec(0x0207, first) + rec(0x003C, b'\x00' + text[8000:].encode('latin-1'))
    c += formula(6, 1, 15, struct.pack('<d', 9.0))                                  # array formula anchor
    c += rec(0x0221, struct.pack('<HHBBH', 6, 6, 1, 1, 0) + struct.pack('<I', 0) + struct.pack('<H', 3) + b'\x1E\x09\x00')
    c += formula(6, 2, 15, struct.pack('<BBBBHH', 0, 0, 0, 0, 0, 0xFFFF))           # text result, wide STRING
    c += rec(0x0207, ustr('Gruß ☺'))
    c += rec(0x0203, struct.pack('<HHHd', 7, 0, 17, 0.25))                          # custom "hh:mm": a time
    c += rec(0x0203, struct.pack('<HHHd', 7, 1, 18, 4.0))                           # custom '"Day" 0': not a date
    return c


def crafted(name, date1904):
    sst = ['shared one', 'continued ' + 'ü' * 30 + ' end', 'third string']
    chart = rec(0x0809, struct.pack('<HHHHII', 0x0600, 0x0020, 0, 0, 0, 6)) + rec(0x0203, struct.pack('<HHHd', 0, 0, 15, 99.0)) + rec(0x000A, b'')
    sheets = [('Records', sheet_stream(crafted_cells() + chart)),
              ('Tail', sheet_stream(rec(0x0203, struct.pack('<HHHd', 65535, 255, 15, 1.0))))]
    data = compound_file([('Workbook', biff_globals(sheets, sst, date1904))])
    path = os.path.join(OUT, name + '.xls')
    with open(path, 'wb') as f:
        f.write(data)
    write_expected(name, xlrd_table(path))


def refused_files():
    with open(os.path.join(OUT, 'encrypted_ooxml.xlsx'), 'wb') as f:
        f.write(compound_file([('EncryptionInfo', b'\x04\x00\x04\x00\x40\x00\x00\x00'),
                               ('EncryptedPackage', struct.pack('<Q', 100) + bytes(range(256)) * 4)]))
    filepass = rec(0x002F, struct.pack('<HHH', 1, 1, 1) + b'\x00' * 48)
    with open(os.path.join(OUT, 'filepass.xls'), 'wb') as f:
        f.write(compound_file([('Workbook', biff_globals([('S', sheet_stream(b''))], ['a', 'bbbbbbbbbbbb', 'c'],
                                                         extra=filepass))]))

    # A sheet part of 64 MiB of blanks inside its root element; a second
    # package whose headers claim 1,000 bytes for it.
    size = 64 << 20
    comp = zlib.compressobj(9, zlib.DEFLATED, -15)
    head = b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
    crc = zlib.crc32(head)
    deflated = comp.compress(head)
    block = b' ' * (1 << 20)
    for _ in range(size >> 20):
        deflated += comp.compress(block)
        crc = zlib.crc32(block, crc)
    tail = b'</sheetData></worksheet>'
    deflated += comp.compress(tail) + comp.flush()
    crc = zlib.crc32(tail, crc)
    path = os.path.join(OUT, 'zip_bomb.xlsx')
    minimal_package(path, {'xl/worksheets/sheet1.xml': None})
    with zipfile.ZipFile(path, 'a') as z:
        pass
    # Rewrite with the bomb as the sheet part, by hand.
    with zipfile.ZipFile(path) as z:
        parts = [(n, z.read(n)) for n in z.namelist() if n != 'xl/worksheets/sheet1.xml']
    raw_zip(path, parts, ('xl/worksheets/sheet1.xml', deflated, crc & 0xFFFFFFFF, len(head) + size + len(tail)))
    raw_zip(os.path.join(OUT, 'zip_bomb_lying.xlsx'), parts, ('xl/worksheets/sheet1.xml', deflated, crc & 0xFFFFFFFF, 1000))

    # Two sheet entries naming the same cells.
    with open(os.path.join(OUT, 'sheet_twice.xls'), 'wb') as f:
        f.write(compound_file([('Workbook', biff_globals([('A', sheet_stream(b'')), ('B', sheet_stream(b''))],
                                                         ['a', 'bbbbbbbbbbbb', 'c'], same_place=True))]))
    minimal_package(os.path.join(OUT, 'sheet_twice.xlsx'), {'xl/worksheets/sheet1.xml': None},
                    sheets='<sheet name="A" sheetId="1" r:id="rId1"/><sheet name="B" sheetId="2" r:id="rId1"/>')

    for name, ref in (('cell_beyond_rows', 'XFD1048577'), ('cell_beyond_cols', 'XFE1')):
        minimal_package(os.path.join(OUT, name + '.xlsx'), {
            'xl/worksheets/sheet1.xml': '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<sheetData><row r="1"><c r="A1"><v>1</v></c></row><row><c r="%s"><v>2</v></c></row></sheetData></worksheet>' % ref})


def minimal_package(path, parts, sheets='<sheet name="S" sheetId="1" r:id="rId1"/>'):
    ns = 'http://schemas.openxmlformats.org'
    files = {
        '[Content_Types].xml': '<Types xmlns="%s/package/2006/content-types"/>' % ns,
        '_rels/.rels': '<Relationships xmlns="%s/package/2006/relationships"><Relationship Id="rId1" '
                       'Type="%s/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
                       '</Relationships>' % (ns, ns),
        'xl/workbook.xml': '<workbook xmlns="%s/spreadsheetml/2006/main" xmlns:r="%s/officeDocument/2006/relationships">'
                           '<sheets>%s</sheets></workbook>' % (ns, ns, sheets),
        'xl/_rels/workbook.xml.rels': '<Relationships xmlns="%s/package/2006/relationships"><Relationship Id="rId1" '
                                      'Type="%s/officeDocument/2006/relationships/worksheet" '
                                      'Target="worksheets/sheet1.xml"/></Relationships>' % (ns, ns),
    }
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, data in files.items():
            z.writestr(n, data)
        for n, data in parts.items():
            z.writestr(n, data or '<worksheet/>')


def raw_zip(path, stored, bomb):
    """A zip of deflated parts written field by field, so that the bomb's
    headers can claim a size of their own."""
    out, central = b'', b''
    entries = []
    for name, data in stored:
        comp = zlib.compressobj(9, zlib.DEFLATED, -15)
        d = comp.compress(data) + comp.flush()
        entries.append((name, d, zlib.crc32(data) & 0xFFFFFFFF, len(data)))
    entries.append(bomb)
    for name, d, crc, size in entries:
        n = name.encode('utf-8')
        offset = len(out)
        out += struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, 8, 0, 0, crc, len(d), size, len(n), 0) + n + d
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 0, 8, 0, 0, crc, len(d), size, len(n),
                               0, 0, 0, 0, 0, offset) + n
    out += central + struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(out), 0)
    with open(path, 'wb') as f:
        f.write(out)


def fuzz_seeds():
    """Seeds of fuzz/fuzz_xlsxreader and fuzz/fuzz_xlsreader: the small
    workbooks, and for the latter also their bare Workbook streams (taken out
    with xlrd's compound-file reader)."""
    seeds = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'fuzz', 'seeds')
    for harness, names in (('fuzz_xlsxreader', ['openpyxl_cells.xlsx', 'lo_saved.xlsx', 'cell_beyond_rows.xlsx']),
                           ('fuzz_xlsreader', ['crafted_records.xls', 'lo_saved.xls', 'gnumeric_saved.xls',
                                               'xlwt_values.xls', 'filepass.xls'])):
        folder = os.path.join(seeds, harness)
        os.makedirs(folder, exist_ok=True)
        for name in names:
            shutil.copy(os.path.join(OUT, name), folder)
            if name.endswith('.xls'):
                with open(os.path.join(OUT, name), 'rb') as f:
                    doc = xlrd.compdoc.CompDoc(f.read())
                with open(os.path.join(folder, name[:-4] + '.biff'), 'wb') as f:
                    f.write(bytes(doc.get_named_stream('Workbook')))


def main():
    os.makedirs(OUT, exist_ok=True)
    xlwt_values()
    xlwt_strings()
    xlwt_long_text()
    libreoffice_and_gnumeric()
    openpyxl_cells()
    crafted('crafted_records', False)
    crafted('crafted_1904', True)
    refused_files()
    fuzz_seeds()


if __name__ == '__main__':
    sys.exit(main())
