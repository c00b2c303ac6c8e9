#!/usr/bin/env python3
"""The literal converter (cp949_literals.py): what it turns into CP949
escapes, what it leaves as written, and where the copy says it came from."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, HERE)
import cp949_literals  # noqa: E402

# "가" is B0 A1 in CP949, "나" B3 AA.
GA = r"\260\241"
NA = r"\263\252"


class Convert(unittest.TestCase):
    CASES = [
        # (what, source, copy)
        ("string", 'f("가");', f'f("{GA}");'),
        ("character", "int c = '가';", f"int c = '{GA}';"),
        ("a digit after it stays a digit", '"가1"', f'"{GA}1"'),
        ("escapes and ASCII kept", r'"a\"가\n"', rf'"a\"{GA}\n"'),
        ("two literals on a line", '"가" "나"', f'"{GA}" "{NA}"'),
        ("user-defined suffix", '"가"_sv', f'"{GA}"_sv'),
        ("line comment", '// "가"', '// "가"'),
        ("continued line comment", '// a \\\n"가"', '// a \\\n"가"'),
        ("block comment", '/* "가"\n "나" */ "가"', f'/* "가"\n "나" */ "{GA}"'),
        ("comment marks inside a string", '"// 가 /*"', f'"// {GA} /*"'),
        ("u8 string", 'u8"가"', 'u8"가"'),
        ("u, U and L strings", 'u"가" U"가" L"가"', 'u"가" U"가" L"가"'),
        ("wide characters", "u'가' U'가' L'가'", "u'가' U'가' L'가'"),
        ("raw strings", 'R"x(가")x" u8R"(가)"', 'R"x(가")x" u8R"(가)"'),
        ("a name ending like a prefix is no prefix", 'menu8"가"', f'menu8"{GA}"'),
        ("digit separators start no character", "1'000 + '가'", f"1'000 + '{GA}'"),
        ("header names", '#include "가.h"\n"가"', f'#include "가.h"\n"{GA}"'),
    ]

    def test_cases(self):
        for what, source, copy in self.CASES:
            with self.subTest(what):
                self.assertEqual(cp949_literals.convert(source, "x.cpp"), copy)


class Copy(unittest.TestCase):
    def run_converter(self, text):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        source = os.path.join(scratch.name, "a b.cpp")
        copy = os.path.join(scratch.name, "copies", "a.cpp")
        with open(source, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        done = subprocess.run([sys.executable, os.path.join(HERE, "cp949_literals.py"),
                               source, copy], capture_output=True, text=True)
        if done.returncode != 0:
            return source, None, done.stderr
        with open(copy, encoding="utf-8", newline="") as f:
            return source, f.read(), done.stderr

    def test_the_copy_names_the_original_and_keeps_every_line(self):
        text = 'int a;\r\nconst char* s = "가";\r\n// 나\r\n'
        source, copy, _ = self.run_converter(text)
        lines = copy.split("\r\n")
        self.assertEqual(copy.split("\n")[0], f'#line 1 "{source}"')
        self.assertEqual(copy.count("\n"), text.count("\n") + 1)
        self.assertEqual(lines[1], f'const char* s = "{GA}";')
        self.assertEqual(lines[2], "// 나")

    def test_a_character_cp949_lacks_stops_the_build_at_its_line(self):
        source, copy, err = self.run_converter('int a;\n"ok"\nf("가😀");\n')
        self.assertIsNone(copy)
        self.assertIn(f"{source}:3: error", err)
        self.assertIn("U+1F600", err)


if __name__ == "__main__":
    unittest.main()
