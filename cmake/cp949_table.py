#!/usr/bin/env python3
"""Writes the console's CP949 tables as C++ source, from Python's own CP949
codec (the same mapping as glibc's iconv: 17,048 two-byte codes).

    cp949_table.py OUT.cpp

The tables, in namespace con::enc (declared in console/cp949_table.h):
  kCp949ToUnicode   every two-byte code, lead 0x81-0xFE by trail 0x41-0xFE,
                    to its code point, 0 where CP949 has no character;
  kUnicodeToCp949   every such character's code point and its code, sorted
                    by code point, for a binary search.

The rows C9 and FE of the KS X 1001 area are left to users to define:
glibc has no characters there, and the tables have none either."""
import sys

FIRST_LEAD, LAST_LEAD = 0x81, 0xFE
FIRST_TRAIL, LAST_TRAIL = 0x41, 0xFE


def is_trail(c):
    return 0x41 <= c <= 0x5A or 0x61 <= c <= 0x7A or 0x81 <= c <= 0xFE


def is_user_defined(lead, trail):
    return lead in (0xC9, 0xFE) and 0xA1 <= trail <= 0xFE


def decode(lead, trail):
    if not is_trail(trail) or is_user_defined(lead, trail):
        return 0
    try:
        text = bytes([lead, trail]).decode("cp949")
    except UnicodeDecodeError:
        return 0
    if len(text) != 1:
        return 0
    cp = ord(text)
    # CP949 lies wholly in the Basic Multilingual Plane; a code point that
    # ASCII already spells would make the text ambiguous.
    if cp < 0x80 or cp > 0xFFFF or 0xD800 <= cp <= 0xDFFF:
        return 0
    return cp


def rows(values, per_line=12):
    for i in range(0, len(values), per_line):
        yield "    " + " ".join("0x%04X," % v for v in values[i:i + per_line])


def main():
    decoded = []
    back = {}
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        for trail in range(FIRST_TRAIL, LAST_TRAIL + 1):
            cp = decode(lead, trail)
            decoded.append(cp)
            # The first code of a character is the one it converts back to.
            if cp and cp not in back:
                back[cp] = lead << 8 | trail
    pairs = sorted(back.items())
    out = [
        "// Made by cmake/cp949_table.py from Python's CP949 codec; do not edit.",
        '#include "cp949_table.h"',
        "",
        "namespace con::enc {",
        "",
        "const std::uint16_t kCp949ToUnicode[kCp949Leads * kCp949Trails] = {",
        *rows(decoded),
        "};",
        "",
        "const std::size_t kCp949Characters = %d;" % len(pairs),
        "",
        "const Cp949Pair kUnicodeToCp949[%d] = {" % len(pairs),
        *("    {0x%04X, 0x%04X}," % p for p in pairs),
        "};",
        "",
        "}  // namespace con::enc",
        "",
    ]
    text = "\n".join(out)
    try:
        with open(sys.argv[1], encoding="ascii") as f:
            if f.read() == text:
                return  # unchanged: nothing to compile again
    except OSError:
        pass
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write(text)


if __name__ == "__main__":
    main()
