#!/usr/bin/env python3
"""The exe's resources as Windows reads them: the window's icon drawn from
the game's SVG, the version of this build, and the manifest.

Usage: windows_resources_test.py WRESTOOL RSVG_CONVERT ziegbar.exe SVG VERSION
"""
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

wrestool, rsvg_convert, exe, svg, version = sys.argv[1:]
failures = []

# The icon sizes the exe carries; the largest is the SVG drawn as PNG.
ICON_SIZES = [16, 24, 32, 48, 64, 256]
LARGEST = max(ICON_SIZES)
# supportedOS IDs: Vista, 7, 8, 8.1, 10 and 11.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}
FIXED_INFO_SIGNATURE = 0xFEEF04BD


def resource(*selection):
    done = subprocess.run([wrestool, "-x", *selection, exe], capture_output=True)
    if done.returncode != 0 or not done.stdout:
        failures.append(f"no resource {' '.join(selection)}: {done.stderr.decode().strip()}")
    return done.stdout


def check(condition, message):
    if not condition:
        failures.append(message)


# freeglut's window class loads the icon named GLUT_ICON.
icon = resource("--type=14", "--name=GLUT_ICON")
if icon:
    count = struct.unpack_from("<H", icon, 4)[0]
    sizes = sorted(icon[6 + 16 * i] or 256 for i in range(count))
    check(sizes == ICON_SIZES, f"GLUT_ICON has sizes {sizes}, not {ICON_SIZES}")
    drawn = subprocess.run([rsvg_convert, f"--width={LARGEST}", f"--height={LARGEST}", svg],
                           capture_output=True, check=True).stdout
    check(drawn in icon, f"GLUT_ICON's {LARGEST} px image is not {svg} as rsvg-convert draws it")


def version_nodes(data, at=0, end=None):
    """(key, value bytes, children) for each node of a VS_VERSIONINFO tree."""
    end = len(data) if end is None else end
    while at + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        if length == 0:
            break
        key_end = data.index(b"\0\0", at + 6)
        while (key_end - at) % 2:
            key_end = data.index(b"\0\0", key_end + 1)
        key = data[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_bytes = value_length * 2 if kind == 1 else value_length
        yield key, data[value_at:value_at + value_bytes], (value_at + value_bytes + 3) & ~3, at + length
        at = (at + length + 3) & ~3


def strings_of(data):
    found = {}
    for key, _, children, end in version_nodes(data, 0):
        for block, _, tables, block_end in version_nodes(data, children, end):
            if block != "StringFileInfo":
                continue
            for _, _, entries, table_end in version_nodes(data, tables, block_end):
                for name, value, _, _ in version_nodes(data, entries, table_end):
                    found[name] = value.decode("utf-16-le").rstrip("\0")
    return found


numbers = tuple(int(part) for part in version.split("."))
info = resource("--raw", "--type=16")
if info:
    at = info.find(struct.pack("<I", FIXED_INFO_SIGNATURE))
    check(at >= 0, "the version resource has no fixed file info")
    if at >= 0:
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", info, at + 8)
        for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
            seen = (ms >> 16, ms & 0xFFFF, ls >> 16)
            check(seen == numbers, f"fixed {what} version {seen}, not {numbers}")
    strings = strings_of(info)
    for name in ("FileVersion", "ProductVersion"):
        check(strings.get(name) == version, f"{name} is {strings.get(name)!r}, not {version!r}")
    for name in ("ProductName", "FileDescription", "LegalCopyright"):
        check(bool(strings.get(name)), f"the version resource has no {name}")
    check("Ziegbar" in strings.get("LegalCopyright", ""), "LegalCopyright does not name the Ziegbar developers")
    check(strings.get("CompanyName") == "Ziegbar", f"CompanyName is {strings.get('CompanyName')!r}, not 'Ziegbar'")

# The manifest Windows reads at start-up: resource 1 of RT_MANIFEST.
manifest = resource("--raw", "--type=24", "--name=1")
if manifest:
    try:
        tree = ET.fromstring(manifest)
    except ET.ParseError as error:
        failures.append(f"the manifest is not well-formed: {error}")
        tree = None
    if tree is not None:
        ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
              "compat": "urn:schemas-microsoft-com:compatibility.v1",
              "dpi": "http://schemas.microsoft.com/SMI/2005/WindowsSettings"}
        dpi = tree.findall("v3:application/v3:windowsSettings/dpi:dpiAware", ns)
        check([d.text for d in dpi] == ["true"], f"dpiAware is {[d.text for d in dpi]}, not ['true']")
        ids = {os.get("Id") for os in tree.findall("compat:compatibility/compat:application/compat:supportedOS", ns)}
        check(ids == SUPPORTED_OS, f"supportedOS lists {sorted(ids)}")
        identity = tree.find("v1:assemblyIdentity", ns)
        seen = identity.get("version") if identity is not None else None
        check(seen == version + ".0", f"the manifest's assembly version is {seen}, not {version}.0")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(f"GLUT_ICON {ICON_SIZES}, version {version}, manifest with dpiAware and {len(SUPPORTED_OS)} systems")
