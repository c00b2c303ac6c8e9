#!/usr/bin/env python3
"""Copies a C++ source or header with the non-ASCII characters of its
ordinary string and character literals written as CP949 octal escapes
("가" becomes "\\260\\241"), for a compiler that cannot make CP949 literals
itself.  Comments, raw strings, header names and u8/u/U/L literals are
copied as they are.  The copy starts with #line naming the original, and
keeps every line where it was, so messages and debuggers show the real file
and line.

    cp949_literals.py SOURCE COPY

Runs on the build machine (a cross build too), with Python's own CP949
codec.
"""
import os
import re
import sys

# The tokens that matter, tried in this order at each place.  Identifiers
# and numbers are matched whole so that a prefix is only a prefix when it
# stands alone (u8"..." but not menu8"...") and a digit separator (1'000)
# never starts a character literal.
TOKEN = re.compile(r"""
    (?P<comment> //(?:[^\n\\]|\\.)* | /\*.*?\*/ )
  | (?P<include> ^[ \t]*\#[ \t]*(?:include|include_next|import)\b[^\n]* )
  | (?P<raw> (?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)" )
  | (?P<prefixed> (?:u8|u|U|L)(?:"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*') )
  | (?P<ordinary> "(?:[^"\\\n]|\\.)*" | '(?:[^'\\\n]|\\.)*' )
  | (?P<word> [A-Za-z_][A-Za-z_0-9]* )
  | (?P<number> \.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])* )
""", re.S | re.M | re.X)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def escape(literal, source, line):
    """The literal with every non-ASCII character as CP949 octal escapes,
    three digits each, so a digit after one never joins it."""
    out = []
    for ch in literal:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            code = ch.encode("cp949")
        except UnicodeEncodeError:
            sys.exit(f"{source}:{line}: error: {ch} (U+{ord(ch):04X}) has no CP949 code")
        out.append("".join(f"\\{byte:03o}" for byte in code))
    return "".join(out)


def convert(text, source):
    def replace(match):
        if match.group("ordinary") is None or match.group().isascii():
            return match.group()
        return escape(match.group(), source, line_of(text, match.start()))

    return TOKEN.sub(replace, text)


def line_directive(path):
    quoted = path.replace("\\", "\\\\").replace('"', '\\"')
    return f'#line 1 "{quoted}"\n'


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: cp949_literals.py SOURCE COPY")
    source, copy = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read()
    converted = line_directive(os.path.abspath(source)) + convert(text, source)
    os.makedirs(os.path.dirname(os.path.abspath(copy)), exist_ok=True)
    with open(copy, "w", encoding="utf-8", newline="") as f:
        f.write(converted)


if __name__ == "__main__":
    main()
