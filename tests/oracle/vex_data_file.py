#!/usr/bin/env python3
"""Reads a data file of the current layout on its own and prints it as JSON.

Layout (text, CR LF lines): "*VEX2 <variables> <cases> <title>"; the variable
names, tab-separated and in double quotes; their type names likewise (a type
may carry "-<group width>" or "-<time zone>"); a line "SubgroupLabels", index,
count and labels per subgroup variable; then one line per case with one tab-separated field per
variable ("." for a missing value); after the cases, optional lines
"SubgroupingVar" and "VectorPairs" (pairs "i:j" of variable numbers, ended by -1).

Usage: python3 vex_data_file.py FILE
Prints {"variables", "cases", "title", "names", "types", "filled", "rows",
"labels", "pairs"}, where filled[i] counts the non-missing fields of
variable i, rows holds each case line's fields as written, labels maps each
subgroup variable's number to its labels, and pairs lists the vector pairs as
[i, j]. Exits with 1 when a case line does not hold one field per variable or
the case count differs.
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
    labels = {}
    pairs = []
    rows = []
    for line in lines[3:]:
        if not line:
            continue
        fields = line.split('\t')
        if fields[0] == 'SubgroupLabels':
            labels[fields[1]] = [unquote(f) for f in fields[3:3 + int(fields[2])]]
        elif fields[0] == 'VectorPairs':
            pairs = [[int(n) for n in f.split(':')] for f in fields[1:] if f != '-1']
        elif fields[0] == 'SubgroupingVar':
            pass
        else:
            rows.append(fields)
    filled = [0] * count
    for fields in rows:
        if len(fields) != count:
            sys.exit('case line with %d fields, %d variables' % (len(fields), count))
        for i, field in enumerate(fields):
            if field != '.':
                filled[i] += 1
    if len(rows) != cases:
        sys.exit('%d case lines, header says %d' % (len(rows), cases))
    print(json.dumps({'variables': count, 'cases': cases, 'title': head[3] if len(head) > 3 else '',
                      'names': names, 'types': types, 'filled': filled, 'rows': rows,
                      'labels': labels, 'pairs': pairs}))


if __name__ == '__main__':
    main(sys.argv[1])
