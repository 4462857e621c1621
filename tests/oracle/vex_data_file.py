#!/usr/bin/env python3
"""Reads a data file of the current layout on its own and prints it as JSON.

Layout (text, CR LF lines): "*VEX2 <variables> <cases> <title>"; the variable
names, tab-separated and in double quotes; their type names likewise (a type
may carry "-<group width>" or "-<time zone>"); a line "SubgroupLabels", index,
count and labels per subgroup variable; then one line per case with one tab-separated field per
variable ("." for a missing value).

Usage: python3 vex_data_file.py FILE
Prints {"variables", "cases", "title", "names", "types", "filled"}, where
filled[i] counts the non-missing fields of variable i. Exits with 1 when a
case line does not hold one field per variable or the case count differs.
"""
import json
import sys


def unquote(field):
    return field[1:-1] if len(field) >= 2 and field[0] == field[-1] == '"' else field


def main(path):
    with open(path, 'rb') as f:
        lines = f.read().decode('cp1252').splitlines()
    head = lines[0].split(' ', 3)
    if head[0] != '*VEX2':
        sys.exit('not a data file of the current layout')
    count, cases = int(head[1]), int(head[2])
    names = [unquote(f) for f in lines[1].split('\t')]
    types = [unquote(f).split('-')[0] for f in lines[2].split('\t')]
    rows = [line for line in lines[3:] if line and not line.startswith('SubgroupLabels\t')]
    filled = [0] * count
    for row in rows:
        fields = row.split('\t')
        if len(fields) != count:
            sys.exit('case line with %d fields, %d variables' % (len(fields), count))
        for i, field in enumerate(fields):
            if field != '.':
                filled[i] += 1
    if len(rows) != cases:
        sys.exit('%d case lines, header says %d' % (len(rows), cases))
    print(json.dumps({'variables': count, 'cases': cases, 'title': head[3] if len(head) > 3 else '',
                      'names': names, 'types': types, 'filled': filled}))


if __name__ == '__main__':
    main(sys.argv[1])
