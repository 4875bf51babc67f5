#!/usr/bin/env python3
"""Checks the resources of the built Windows program with the binutils and
icoutils tools: the graphical subsystem, the version resource, the icon group
32512 with its six PNG images and the common-controls manifest.

    check_resources.py exe PROGRAM.exe
    check_resources.py ico FILE.ico     (the same icon rules on an .ico file)
"""
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

ICON_SIDES = (32, 16, 24, 48, 64, 256)
STRINGS = {
    "CompanyName": "mirvane",
    "FileDescription": "Mirvane",
    "FileVersion": "0.1.0",
    "ProductName": "Mirvane",
    "ProductVersion": "0.1.0",
}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
failures = []


def expect(condition, text):
    if not condition:
        failures.append(text)
    return condition


def run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def resource(exe, kind, name):
    data = run("wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}", exe)
    if not data:
        raise LookupError(f"no resource of type {kind} named {name}")
    return data


# --- icons -----------------------------------------------------------------

def check_png(data, side, label):
    if not expect(data.startswith(PNG_SIGNATURE), f"{label}: not PNG-compressed"):
        return
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    expect(data[12:16] == b"IHDR", f"{label}: no PNG header")
    expect((width, height) == (side, side), f"{label}: {width}x{height} pixels, expected {side}x{side}")
    expect((depth, colour) == (8, 6), f"{label}: PNG depth {depth} colour type {colour}, expected 8-bit RGBA")


def check_icon_entries(entries, image_of):
    """entries: (width byte, height byte, bit count) per image, in order."""
    sides = [256 if e[0] == 0 else e[0] for e in entries]
    expect(sides == list(ICON_SIDES), f"icon sides {sides}, expected {list(ICON_SIDES)} in this order")
    for index, (width, height, bits) in enumerate(entries):
        side = 256 if width == 0 else width
        label = f"icon image {index + 1} ({side} px)"
        expect(width == height, f"{label}: not square")
        expect(bits == 32, f"{label}: {bits} bits per pixel, expected 32")
        check_png(image_of(index), side, label)


def check_icon_file(path):
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if not expect((reserved, kind) == (0, 1), f"{path}: not an icon file"):
        return
    entries, images = [], []
    for i in range(count):
        width, height, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append((width, height, bits))
        images.append(data[offset:offset + size])
    check_icon_entries(entries, lambda i: images[i])


def check_icon_group(exe):
    group = resource(exe, 14, 32512)
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    if not expect((reserved, kind) == (0, 1), "icon group 32512 is not an icon group"):
        return
    entries, ids = [], []
    for i in range(count):
        width, height, _, _, _, bits, _, number = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        entries.append((width, height, bits))
        ids.append(number)
    check_icon_entries(entries, lambda i: resource(exe, 3, ids[i]))


# --- version -----------------------------------------------------------------

def version_nodes(data, offset, end):
    """Yields (key, value bytes, value type, children offset, node end)."""
    while offset + 6 <= end:
        length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            return
        key_end = data.index(b"\x00\x00", offset + 6)
        while (key_end - offset - 6) % 2:
            key_end = data.index(b"\x00\x00", key_end + 1)
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if value_type == 1 else value_length
        children_at = (value_at + value_size + 3) & ~3
        yield key, data[value_at:value_at + value_size], value_type, children_at, offset + length
        offset = (offset + length + 3) & ~3


def check_version(exe):
    data = resource(exe, 16, 1)
    root = next(version_nodes(data, 0, len(data)))
    key, fixed, _, children_at, end = root
    expect(key == "VS_VERSION_INFO", f"version root is {key!r}")
    (signature, _, file_ms, file_ls, product_ms, product_ls, _, flags, os_value, file_type,
     _, _, _) = struct.unpack("<13I", fixed[:52])
    expect(signature == 0xFEEF04BD, "no fixed version part")
    version = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    expect(version(file_ms, file_ls) == (0, 1, 0, 0), f"file version {version(file_ms, file_ls)}")
    expect(version(product_ms, product_ls) == (0, 1, 0, 0), f"product version {version(product_ms, product_ls)}")
    expect(flags == 0, f"file flags {flags:#x}")
    expect(os_value == 0x40004, f"file OS {os_value:#x}, expected VOS_NT_WINDOWS32")
    expect(file_type == 1, f"file type {file_type}, expected VFT_APP")

    tables, translation = {}, None
    for key, _, _, at, node_end in version_nodes(data, children_at, end):
        if key == "StringFileInfo":
            for table, _, _, table_at, table_end in version_nodes(data, at, node_end):
                tables[table] = {
                    name: value.decode("utf-16-le").rstrip("\x00")
                    for name, value, _, _, _ in version_nodes(data, table_at, table_end)
                }
        elif key == "VarFileInfo":
            for name, value, _, _, _ in version_nodes(data, at, node_end):
                if name == "Translation":
                    translation = struct.unpack("<HH", value[:4])
    expect(list(tables) == ["000004b0"], f"string tables {list(tables)}, expected ['000004b0']")
    expect(tables.get("000004b0") == STRINGS, f"version strings {tables.get('000004b0')}")
    expect(translation == (0, 1200), f"translation {translation}, expected language 0, code page 1200")


# --- manifest, subsystem -------------------------------------------------------

def check_manifest(exe):
    listing = run("wrestool", "-l", exe).decode()
    manifests = re.findall(r"--type=24 --name=(\S+)", listing)
    if not expect(manifests == ["1"], f"manifests {manifests}, expected one with number 1"):
        return
    document = ElementTree.fromstring(resource(exe, 24, 1))
    v1 = "{urn:schemas-microsoft-com:asm.v1}"
    elements = [e.tag.replace(v1, "") for e in document.iter()]
    expect(elements == ["assembly", "dependency", "dependentAssembly", "assemblyIdentity"],
           f"manifest holds {elements}, expected only the common-controls dependency")
    identity = document.find(f"{v1}dependency/{v1}dependentAssembly/{v1}assemblyIdentity")
    expected = {"type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
                "processorArchitecture": "*", "publicKeyToken": "6595b64144ccf1df", "language": "*"}
    expect(identity is not None and identity.attrib == expected,
           f"manifest dependency {None if identity is None else identity.attrib}")


def check_subsystem(exe):
    headers = run("x86_64-w64-mingw32-objdump", "-p", exe).decode()
    found = re.search(r"^Subsystem\s+(\S+)\s+\((.*)\)", headers, re.M)
    expect(found and int(found.group(1), 16) == 2, f"subsystem {found and found.group(2)}, expected Windows GUI")


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "ico":
        check_icon_file(path)
    else:
        for check in (check_subsystem, check_version, check_icon_group, check_manifest):
            try:
                check(path)
            except (LookupError, ValueError, struct.error, ElementTree.ParseError) as problem:
                failures.append(f"{check.__name__}: {problem}")
    for failure in failures:
        print(f"{path}: {failure}", file=sys.stderr)
    if not failures:
        print(f"{path}: resources as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
