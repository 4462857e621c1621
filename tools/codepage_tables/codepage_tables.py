#!/usr/bin/python3
"""Prints the upper halves (bytes 0x80-0xFF) of the single-byte code pages
that foundation/core/text/CodePageTables.inc holds, from Python's codecs
(which follow Unicode's and Microsoft's published mapping tables). A byte the
code page leaves undefined is 0. Every code page here maps 0x00-0x7F to ASCII.
Run: /usr/bin/python3 tools/codepage_tables/codepage_tables.py > foundation/core/text/CodePageTables.inc
"""

PAGES = [
    (437, 'cp437'), (737, 'cp737'), (775, 'cp775'), (850, 'cp850'), (852, 'cp852'), (855, 'cp855'),
    (857, 'cp857'), (860, 'cp860'), (861, 'cp861'), (862, 'cp862'), (863, 'cp863'), (865, 'cp865'),
    (866, 'cp866'), (869, 'cp869'), (874, 'cp874'), (1250, 'cp1250'), (1251, 'cp1251'), (1252, 'cp1252'),
    (1253, 'cp1253'), (1254, 'cp1254'), (1255, 'cp1255'), (1256, 'cp1256'), (1257, 'cp1257'),
    (1258, 'cp1258'), (10000, 'mac_roman'), (10006, 'mac_greek'), (10007, 'mac_cyrillic'),
    (10029, 'mac_latin2'),
]


def upper_half(codec):
    assert all(bytes([b]).decode(codec) == chr(b) for b in range(128)), codec
    values = []
    for b in range(0x80, 0x100):
        try:
            values.append(ord(bytes([b]).decode(codec)))
        except UnicodeDecodeError:
            values.append(0)
    return values


def main():
    print('// Made by tools/codepage_tables/codepage_tables.py from Python\'s codecs; do not edit.')
    for number, codec in PAGES:
        values = upper_half(codec)
        print('{%d, {' % number)
        for at in range(0, 128, 8):
            print('    ' + ' '.join('0x%04X,' % v for v in values[at:at + 8]))
        print('}},')


if __name__ == '__main__':
    main()
