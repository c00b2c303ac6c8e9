"""Every Windows program carries the project's icon and a version resource,
read back here from the .exe file itself, as Explorer's Properties and
Task Manager read it: the product's name, the version of the project()
line, the program's summary (the line under the usage in its --help) as
its description, and the licence."""
import os
import re
import struct
import unittest

import termtest

PRODUCT = os.environ["PRODUCT_NAME"]
VERSION = os.environ["PROJECT_VERSION"]
PROGRAMS = os.environ["PROGRAMS"].split(";")
LICENSE = os.environ["LICENSE_FILE"]

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def resources(path):
    """{type: {name: bytes}} of the PE file at PATH (first language of
    each), names and types as numbers."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise AssertionError("%s is no PE file" % path)
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if rsrc_size == 0:
        return {}
    table = optional + optional_size
    spans = []
    for i in range(sections):
        vsize, rva, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        spans.append((rva, max(vsize, raw_size), raw))

    def at(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise AssertionError("RVA %#x lies in no section" % rva)

    base = at(rsrc_rva)

    def entries(offset):
        named, ids = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            _, leaf = next(entries(languages & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", data, base + leaf)
            found.setdefault(kind, {})[name] = data[at(rva):at(rva) + size]
    return found


def version_node(data, offset=0):
    """(key, value, children) of the VS_VERSIONINFO node at OFFSET: a text
    value as str, a binary one as bytes."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    if kind == 1:
        value = data[pos:pos + 2 * value_length].decode("utf-16-le").rstrip("\0")
        pos += 2 * value_length
    else:
        value = data[pos:pos + value_length]
        pos += value_length
    children = []
    pos = (pos + 3) & ~3
    while pos < end:
        child = version_node(data, pos)
        children.append(child[:3])
        pos = (pos + child[3] + 3) & ~3
    return key, value, children, length


class Resources(unittest.TestCase):
    def each_program(self, check):
        built = [name for name in PROGRAMS if os.path.exists(termtest.program(name))]
        self.assertTrue(built, "no program is built")
        for name in built:
            with self.subTest(program=name):
                check(name, resources(termtest.program(name)))

    def test_version_resource(self):
        with open(LICENSE, encoding="utf-8") as f:
            licence = f.read().splitlines()
        copyright_line = next(line for line in licence if line.startswith("Copyright "))
        numbers = [int(n) for n in VERSION.split(".")] + [0]

        def check(name, found):
            self.assertIn(RT_VERSION, found, "no version resource")
            key, fixed, children, _ = version_node(found[RT_VERSION][1])
            self.assertEqual(key, "VS_VERSION_INFO")
            signature, _, file_ms, file_ls, product_ms, product_ls = \
                struct.unpack_from("<6I", fixed)
            self.assertEqual(signature, 0xFEEF04BD)
            for ms, ls in ((file_ms, file_ls), (product_ms, product_ls)):
                self.assertEqual([ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF], numbers)
            strings = {}
            for child_key, _, tables in children:
                if child_key == "StringFileInfo":
                    for _, _, pairs in tables:
                        strings.update((k, v) for k, v, _ in pairs)
            summary = termtest.run(name, args=("--help",)).out.split("\n")[1]
            self.assertEqual(strings.get("ProductName"), PRODUCT)
            self.assertEqual(strings.get("ProductVersion"), VERSION)
            self.assertEqual(strings.get("FileVersion"), VERSION)
            self.assertEqual(strings.get("FileDescription"), summary)
            self.assertEqual(strings.get("OriginalFilename"), name + ".exe")
            self.assertIn(copyright_line, strings.get("LegalCopyright", ""))
            self.assertIn(licence[0], strings.get("LegalCopyright", ""))
        self.each_program(check)

    def test_icon(self):
        def check(name, found):
            self.assertIn(RT_GROUP_ICON, found, "no icon")
            group = next(iter(found[RT_GROUP_ICON].values()))
            _, kind, count = struct.unpack_from("<HHH", group)
            self.assertEqual(kind, 1)
            sizes = []
            for i in range(count):
                width, _, _, _, _, bits, size, image = struct.unpack_from(
                    "<BBBBHHIH", group, 6 + 14 * i)
                sizes.append(width or 256)
                self.assertEqual(bits, 32)
                self.assertEqual(len(found[RT_ICON][image]), size)
            self.assertEqual(sorted(sizes), [16, 24, 32, 48, 256])
        self.each_program(check)


if __name__ == "__main__":
    termtest.main()
