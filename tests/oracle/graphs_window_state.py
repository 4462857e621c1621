"""Byte form of the graphs window's pages in a desktop file (after the
window's own block), for the window tests' stub chart.

Layout (little-endian): int32 page count, int32 group count; per group its
caption as a string (int32 length + cp1252 bytes), int32 number of pages,
then per page the saved graph and the page caption (a string); at the end
the int32 active page index (-1 without pages). Version 3 and below: int32
page count, the pages, the active page.

The saved graph of the stub chart: the class name "TStubGraphChart", then
the chart's title, page label and file name, all strings.
Prints one line per case: name, byte count, hex bytes.
"""
import struct


def string(text):
    data = text.encode('cp1252')
    return struct.pack('<i', len(data)) + data


def stub_graph(title, label, file_name=''):
    return string('TStubGraphChart') + string(title) + string(label) + string(file_name)


def state(groups, active):
    pages = sum(len(items) for _, items in groups)
    data = struct.pack('<ii', pages, len(groups))
    for caption, items in groups:
        data += string(caption) + struct.pack('<i', len(items))
        for title, page_caption in items:
            data += stub_graph(title, page_caption) + string(page_caption)
    return data + struct.pack('<i', active)


def single_group_state(items, active):
    data = struct.pack('<i', len(items))
    for title, page_caption in items:
        data += stub_graph(title, page_caption) + string(page_caption)
    return data + struct.pack('<i', active)


CASES = [
    # Three groups "Rose diagrams - 10:15:00" (N, S), "Scatterplots" (XY),
    # "Q-Q" (one page renamed "Wind && rain"); page 2 active.
    ('three_groups', state([('Rose diagrams - 10:15:00', [('N', 'N'), ('S', 'S')]),
                            ('Scatterplots', [('XY', 'XY')]),
                            ('Q-Q', [('QQ', 'Wind && rain')])], 2)),
    # No pages at all.
    ('empty', state([], -1)),
    # Version 3: two pages, the second active.
    ('version3', single_group_state([('N', 'North'), ('S', 'South')], 1)),
]

for name, data in CASES:
    print(name, len(data), data.hex())
