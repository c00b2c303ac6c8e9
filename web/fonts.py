#!/usr/bin/env python3
"""Run by the build: the site's font, in the pieces a page loads.

A bare machine has no Korean font, so the site carries Nanum Gothic Coding
(npm's @fontsource package, split into about a hundred files by ranges of
characters).  The terminal cannot open before it has the glyphs of its first
screen, and the whole font is 1.5 MB, so it comes in two parts:

- font/nanum-gothic-coding-text.woff2: every character the programs and the
  pages print (the string literals of their sources and the pages' text),
  printable ASCII and the Hangul jamo an input method shows while a syllable
  is being composed; one small file, made here with fontTools, which the
  pages preload and the terminal waits for;
- the package's own files for the rest (the other Hangul syllables, Hanja,
  Latin letters, symbols), each declared with exactly the characters it
  adds, so the browser fetches one only when a character of it is first
  drawn: a name typed into addrbook, say.

The site's style sheet (SITE/style.css) is STYLE followed by the faces that
declare them all as one family: one request for both.  Files of earlier
builds that are no longer part of it are removed from SITE/font.

    fonts.py PACKAGE_DIR SITE_DIR STYLE FILE...

FILE: the sources (.cpp, .h: their string literals count) and the pages
(anything else: all of its text counts).
"""
import json
import os
import re
import sys
import tempfile

from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTFont

FAMILY = "Nanum Gothic Coding"
PREFIX = "nanum-gothic-coding"
TEXT_FILE = f"{PREFIX}-text.woff2"
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
# Printable ASCII, and the compatibility jamo (ㄱ, ㅏ, ...) of a syllable
# still being composed.
ALWAYS = set(range(0x20, 0x7F)) | set(range(0x3131, 0x318F))


def printed_characters(files):
    chars = set(ALWAYS)
    for name in files:
        with open(name, encoding="utf-8") as f:
            text = f.read()
        if name.endswith((".cpp", ".h")):
            text = "".join(LITERAL.findall(text))
        chars.update(ord(c) for c in text if c >= " ")
    return chars


def ranges(points):
    """'U+20-7e,U+ac00,...' for a set of code points."""
    out = []
    start = prev = None
    for cp in sorted(points):
        if prev is not None and cp == prev + 1:
            prev = cp
            continue
        if start is not None:
            out.append(f"U+{start:x}" if start == prev else f"U+{start:x}-{prev:x}")
        start = prev = cp
    if start is not None:
        out.append(f"U+{start:x}" if start == prev else f"U+{start:x}-{prev:x}")
    return ",".join(out)


def subset_font(path, points, out):
    """Saves the glyphs of the points, without hinting, as a TrueType file."""
    options = subset.Options()
    options.hinting = False        # the browsers' own rendering does well without
    options.layout_features = []   # one glyph a character: no ligatures in a terminal
    options.name_IDs = ["*"]       # the licence and the font's names stay
    options.notdef_outline = True
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(points))
    subsetter.subset(font)
    font.flavor = None
    font.save(out)


def face(file, points):
    return (f"@font-face {{\n  font-family: '{FAMILY}';\n"
            f"  src: url(font/{file}) format('woff2');\n  font-weight: 400;\n"
            f"  font-display: block;\n  unicode-range: {ranges(points)};\n}}\n")


def main():
    package, site, style, *files = sys.argv[1:]
    wanted = printed_characters(files)
    with open(os.path.join(package, "unicode.json"), encoding="utf-8") as f:
        slice_names = [key.strip("[]") for key in json.load(f)]
    # What each of the package's files holds (its own table, which may be
    # less than its name's range).
    slices = []
    for name in slice_names:
        file = f"{PREFIX}-{name}-400-normal.woff2"
        path = os.path.join(package, "files", file)
        slices.append((file, path, set(TTFont(path).getBestCmap())))

    # The text file: the wanted characters, taken from whichever files hold
    # them.  The font has no glyph for a few (一, Д, ...): the browser's
    # own fonts draw those.
    text_points = set()
    font_dir = os.path.join(site, "font")
    os.makedirs(font_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        # The package's "korean" file holds all of Hangul and ASCII: most of
        # the text comes from that one file.
        korean = os.path.join(package, "files", f"{PREFIX}-korean-400-normal.woff2")
        sources = [(korean, set(TTFont(korean).getBestCmap()))]
        sources += [(path, points) for _, path, points in slices]
        for path, points in sources:
            take = (wanted & points) - text_points
            if take:
                part = os.path.join(tmp, f"{len(parts)}.ttf")
                subset_font(path, take, part)
                parts.append(part)
                text_points |= take
        text = Merger().merge(parts)
        text.flavor = "woff2"
        text.save(os.path.join(font_dir, TEXT_FILE))

    with open(style, encoding="utf-8") as f:
        css = f.read()
    css += ("\n/* The font, from web/fonts.py: the characters the programs and pages print,\n"
            "   in the last file (preloaded); the package's files for everything else,\n"
            "   each fetched when one of its characters is first drawn. */\n")
    written = {TEXT_FILE}
    # Each character in one face only; the files all map a few control
    # characters, which a terminal never draws.
    claimed = text_points | set(range(0x20))
    for file, path, points in slices:
        rest = points - claimed
        if not rest:
            continue
        claimed |= rest
        with open(path, "rb") as f, open(os.path.join(font_dir, file), "wb") as out:
            out.write(f.read())
        written.add(file)
        css += face(file, rest)
    # Last: where ranges meet, the browser looks at the last face first.
    css += face(TEXT_FILE, text_points)
    for old in os.listdir(font_dir):
        if old.endswith((".woff2", ".woff")) and old not in written:
            os.remove(os.path.join(font_dir, old))
    with open(os.path.join(site, "style.css"), "w", encoding="utf-8") as f:
        f.write(css)
    return 0


if __name__ == "__main__":
    sys.exit(main())
