#!/usr/bin/env python3
"""Makes the line-end conversion fixtures: LF-only text files and the CR LF
forms that unix2dos (Debian package dos2unix, unix2dos 7.4.3) gives for them.

Inputs:
- lf_only.txt: about 70,000 bytes of data-file-like lines with LF ends, an
  empty line, Windows-1252 bytes and no line end after the last line; the
  reader works in chunks of 61,440 bytes, so the text crosses a chunk edge.
- mixed.txt: LF-only for its first 12,000 bytes, then lines that already end
  in CR LF mixed with bare LF lines.

Run once: python3 tests/oracle/lf_to_crlf_fixtures.py (needs unix2dos);
the outputs are committed, the tests need no unix2dos.
"""
import os
import shutil
import subprocess

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lf_to_crlf")


def lf_only():
    lines = ["DRV 3 2500 0 0 \"Gr\xf6\xdfe \u20ac test\" 2"]
    for i in range(2500):
        lines.append(f"{i * 7 % 360}.{i % 10}00\t{(i * 13) % 24}:{i % 60:02d}:00\t\"Label {i}\"")
        if i == 700:
            lines.append("")
    return ("\n".join(lines)).encode("cp1252")


def mixed():
    head = b"".join(b"%05d lf-only line\n" % i for i in range(12000 // 17))
    tail = b"".join((b"crlf %d\r\n" if i % 3 else b"lf %d\n") % i for i in range(400))
    return head + tail


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in (("lf_only", lf_only()), ("mixed", mixed())):
        src = os.path.join(OUT, name + ".txt")
        dst = os.path.join(OUT, name + ".unix2dos.txt")
        with open(src, "wb") as f:
            f.write(data)
        shutil.copyfile(src, dst)
        subprocess.run(["unix2dos", "--quiet", dst], check=True)
        print(name, os.path.getsize(src), "->", os.path.getsize(dst))


if __name__ == "__main__":
    main()
