#!/usr/bin/python3
"""Code-page fixtures of the dBase and Paradox readers.

Writes into tests/data/datalib/codepages/, for code pages 437, 850, 852, 866,
1251 and 1252, one table of a character field NAME holding TEXTS[page]:
  cpNNNN.dbf   python3-dbf (dBase III, the code page as its language-driver
               byte)
  cpNNNN.db    pxlib 0.6.8 through a small C program (paradox_codepage.c,
               compiled here with gcc): the code page in the data header,
               the texts' bytes encoded here by Python's codecs
The outside readers' views are written to codepage_fixtures.txt: dbfread 2.0.7
(its encoding guessed from the language-driver byte) for the dBase files,
Gnumeric's ssconvert (pxlib with the header's code page) for the Paradox ones.
Run: /usr/bin/python3 tests/oracle/codepage_fixtures.py
"""
import os
import subprocess
import tempfile

import dbf
import dbfread

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'datalib', 'codepages')

TEXTS = {
    437: ['Müller Zürich', 'Ça va, ½ ± ²'],
    850: ['Ærø Ñandú', 'façade Øst'],
    852: ['Łódź Kraków', 'Příliš žluťoučký'],
    866: ['Привет', 'Ёлка в лесу'],
    1251: ['Привет мир', 'Україна Ђ'],
    1252: ['€ 5 – “Œuvre”', 'Süd‰'],
}

C_PROGRAM = r'''
#include <paradox.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* paradox_codepage OUT CODEPAGE HEXTEXT...: a table of one alpha field of 30
   bytes, one record per text, the header naming CODEPAGE. */
int main(int argc, char **argv)
{
    PX_boot();
    pxdoc_t *doc = PX_new();
    pxfield_t *f = doc->malloc(doc, sizeof(pxfield_t), "field");
    f->px_fname = strdup("NAME");
    f->px_ftype = pxfAlpha;
    f->px_flen = 30;
    f->px_fdc = 0;
    if (PX_create_file(doc, f, 1, argv[1], pxfFileTypNonIndexDB) < 0)
        return 1;
    PX_set_value(doc, "codepage", atof(argv[2]));
    PX_set_tablename(doc, "names");
    for (int i = 3; i < argc; ++i) {
        char data[31] = {0}, text[31] = {0};
        size_t n = strlen(argv[i]) / 2;
        for (size_t k = 0; k < n && k < 30; ++k)
            sscanf(argv[i] + 2 * k, "%2hhx", &text[k]);
        PX_put_data_alpha(doc, data, 30, text);
        PX_put_record(doc, data);
    }
    PX_close(doc);
    PX_delete(doc);
    PX_shutdown();
    return 0;
}
'''


def write_dbf(path, page):
    if os.path.exists(path):
        os.remove(path)
    table = dbf.Table(path, 'NAME C(30)', dbf_type='db3', codepage='cp%d' % page)
    table.open(dbf.READ_WRITE)
    for text in TEXTS[page]:
        table.append((text,))
    table.close()


def write_paradox(program, path, page):
    hexes = [text.encode('cp%d' % page).hex() for text in TEXTS[page]]
    subprocess.run([program, path, str(page)] + hexes, check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, 'paradox_codepage.c')
        program = os.path.join(tmp, 'paradox_codepage')
        with open(source, 'w') as f:
            f.write(C_PROGRAM)
        subprocess.run(['gcc', '-o', program, source, '-lpx'], check=True)
        for page in TEXTS:
            dbf_path = os.path.join(OUT, 'cp%d.dbf' % page)
            px_path = os.path.join(OUT, 'cp%d.db' % page)
            write_dbf(dbf_path, page)
            write_paradox(program, px_path, page)
            with open(dbf_path, 'rb') as f:
                driver = f.read(30)[29]
            table = dbfread.DBF(dbf_path)
            lines.append('cp%d.dbf language driver 0x%02X, dbfread encoding %s: %s'
                         % (page, driver, table.encoding, [r['NAME'] for r in table]))
            for _ in range(8):
                out = subprocess.run(['ssconvert', px_path, 'fd://1', '-T', 'Gnumeric_stf:stf_csv'],
                                     capture_output=True, text=True)
                if out.returncode == 0:
                    break
            lines.append('cp%d.db by ssconvert: %s' % (page, out.stdout.strip().split('\n')))
    with open(os.path.join(HERE, 'codepage_fixtures.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
