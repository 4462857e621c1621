#!/usr/bin/env python3
"""Chooses the sources that must stay out of a target's unity files.

A unity file compiles several sources as one, so two sources of a target that
both define a name of internal linkage (anonymous namespace, `static`, a
namespace-scope `const`), or the same class or alias, no longer compile, nor
does a source whose own such name is declared globally by a header of the
project that another source of the unity file includes; a `using namespace`
or a macro left defined would reach into the sources after it. The scan is
lexical, not a compiler: it errs towards leaving a source out.

Usage: UnityClashes.py <listing> <project root>. The listing has lines
"<target>|<source>"; the output has the same form, for the sources to leave
out (as few as cover every clash; a source that reaches into the others, or
that shadows a header's global name, always).
"""
import collections
import os
import re
import sys

_TOKEN = re.compile(r'[A-Za-z_]\w*|::|\S')
_IDENT = re.compile(r'[A-Za-z_]\w*$')
_MACRO_CALL = re.compile(r'[A-Z][A-Z0-9_]*$')
_KEYWORDS = {
    'alignas', 'auto', 'bool', 'char', 'class', 'const', 'consteval', 'constexpr',
    'constinit', 'double', 'enum', 'explicit', 'extern', 'float', 'friend', 'inline',
    'int', 'long', 'mutable', 'noexcept', 'operator', 'short', 'signed', 'static',
    'struct', 'template', 'thread_local', 'typename', 'union', 'unsigned', 'using',
    'virtual', 'void', 'volatile',
}


def _strip(text):
    text = re.sub(r'R"([^(\s]*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'//[^\n]*|/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    return text


def _leaked_macros(text):
    defined = set(re.findall(r'^\s*#\s*define\s+(\w+)', text, flags=re.M))
    undefined = set(re.findall(r'^\s*#\s*undef\s+(\w+)', text, flags=re.M))
    return defined - undefined


def _declared_name(stmt, internal, is_definition):
    """The name a namespace-scope statement declares, if it can clash."""
    s = stmt
    if s and s[0] == 'template':
        depth = 0
        for k, tok in enumerate(s):
            depth += tok == '<'
            depth -= tok == '>'
            if tok == '>' and depth == 0:
                s = s[k + 1:]
                break
    if not s or s[0] in ('extern', 'friend', 'namespace', 'static_assert'):
        return None
    if len(s) > 1 and _MACRO_CALL.match(s[0]) and s[1] == '(':
        return None  # a macro call such as TEST_F(...) or Q_DECLARE_...(...)
    for kw in ('class', 'struct', 'union', 'enum'):
        if kw in s[:3] and is_definition:
            rest = [t for t in s[s.index(kw) + 1:] if t not in ('class', 'struct')]
            if rest and _IDENT.match(rest[0]) and rest[1:2] != ['::']:
                return rest[0]
    if s[0] == 'using' and len(s) > 2 and s[2] == '=':
        return s[1]
    if s[0] == 'typedef':
        ids = [t for t in s if _IDENT.match(t)]
        return ids[-1] if ids else None
    if not (internal or s[0] in ('static', 'const', 'constexpr')):
        return None
    cut = len(s)
    for k, tok in enumerate(s):
        if tok in ('(', '=', '[', '{'):
            cut = k
            break
    head = s[:cut]
    if 'operator' in head or not head or not _IDENT.match(head[-1]):
        return None
    if len(head) > 1 and head[-2] == '::':
        return None  # a member defined out of its class
    return None if head[-1] in _KEYWORDS else head[-1]


def scan(path, global_only=False):
    """Returns (names that can clash, whether the source reaches into others).
    With global_only, the names a header declares in the global namespace."""
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            raw = f.read()
    except OSError:
        return set(), False
    reaches = bool(_leaked_macros(raw))
    text = re.sub(r'^\s*#[^\n]*(\\\n[^\n]*)*', ' ', _strip(raw), flags=re.M)
    names = set()
    scopes = []  # 'anon', 'ns' or 'block'
    stmt = []
    for tok in _TOKEN.findall(text):
        at_namespace = all(s != 'block' for s in scopes)
        internal = 'anon' in scopes
        if global_only:
            at_namespace = not scopes
            internal = True
        if tok == '{':
            if stmt and stmt[0] in ('namespace', 'inline') and 'namespace' in stmt[:2]:
                scopes.append('anon' if stmt[-1] == 'namespace' else 'ns')
            elif stmt and stmt[0] == 'extern' and len(stmt) <= 3:
                scopes.append('ns')
            else:
                if at_namespace:
                    name = _declared_name(stmt, internal, True)
                    if name:
                        names.add(name)
                scopes.append('block')
            stmt = []
        elif tok == '}':
            if scopes:
                scopes.pop()
            stmt = []
        elif tok == ';':
            if at_namespace and stmt:
                if stmt[:2] == ['using', 'namespace']:
                    reaches = True
                else:
                    name = _declared_name(stmt, internal, False)
                    if name:
                        names.add(name)
            stmt = []
        else:
            stmt.append(tok)
    return names, reaches


def header_globals(root):
    """The names the project's headers declare in the global namespace."""
    names = set()
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if d not in ('build', '.git')]
        for name in files:
            if name.endswith('.h'):
                names |= scan(os.path.join(folder, name), global_only=True)[0]
    return names


def choose(sources, globals_):
    """The sources of one target to leave out of its unity files."""
    names = {}
    left_out = set()
    for src in sources:
        names[src], reaches = scan(src)
        if reaches or names[src] & globals_:
            left_out.add(src)
    rest = [s for s in sources if s not in left_out]
    while True:
        owners = collections.defaultdict(list)
        for src in rest:
            for name in names[src]:
                owners[name].append(src)
        clashes = collections.Counter()
        for srcs in owners.values():
            if len(srcs) > 1:
                clashes.update(srcs)
        if not clashes:
            return left_out
        worst = max(rest, key=lambda s: (clashes[s], s))
        left_out.add(worst)
        rest.remove(worst)


def main():
    targets = collections.defaultdict(list)
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            target, _, src = line.rstrip('\n').partition('|')
            if src:
                targets[target].append(src)
    globals_ = header_globals(sys.argv[2])
    for target, sources in sorted(targets.items()):
        for src in sorted(choose(sources, globals_)):
            print(f'{target}|{src}')


if __name__ == '__main__':
    main()
