#!/usr/bin/env python3
"""make_rc.py OUTDIR TOP: writes the control module's resource script
OUTDIR/velmora_module.rc, with its icons and bitmaps beside it, from the very
data the Linux build registers at start-up (res/velmora_resources.inc, the ids
of src/control/resource_ids.h, the registrations of
src/control/module_resources.cpp): string table, the About box and property
page dialogs, the icons, the toolbox bitmap and the version block. The type
library resource (velmora.tlb, from the IDL) is named by the script too."""
import re
import struct
import sys

STRING = r'"(?:[^"\\]|\\.)*"'


def unquote(literals):
    """The text of one or more adjacent C string literals."""
    parts = re.findall(STRING, literals)
    text = ''.join(bytes(p[1:-1], 'latin-1').decode('unicode_escape') for p in parts)
    return text


def rc_string(text):
    return '"' + text.replace('"', '""') + '"'


def fail(what):
    sys.exit(f'make_rc.py: {what}')


def read_ids(path):
    ids = dict(re.findall(r'constexpr unsigned (\w+) = (\d+);', open(path).read()))
    return {k: int(v) for k, v in ids.items()}


def style(expr, locals_):
    expr = ' '.join(expr.split())
    for name, value in locals_.items():
        expr = re.sub(rf'\b{name}\b', f'({value})', expr)
    return expr.replace('win::', '')


def dialogs(inc, ids, registrations):
    out = []
    for fid, func in registrations:
        m = re.search(rf'win::DialogTemplate {func}\(\) \{{(.*?)\n\}}', inc, re.S)
        if not m:
            fail(f'no dialog function {func}')
        body = m.group(1)
        locals_ = dict(re.findall(r'const win::DWORD (\w+) = ([^;]+);', body))
        field = lambda f: re.search(rf't\.{f} = (.*?);', body, re.S).group(1).strip()
        lines = [f'{ids[fid]} DIALOGEX 0, 0, {field("cx")}, {field("cy")}',
                 f'STYLE {style(field("style"), locals_)}']
        caption = unquote(field('caption'))
        if caption:
            lines.append(f'CAPTION {rc_string(caption)}')
        lines.append(f'FONT {field("pointSize")}, {rc_string(unquote(field("face")))}')
        lines.append('BEGIN')
        item = re.compile(r'\{DialogItemTemplate::k(\w+),\s*([^,]+),\s*((?:' + STRING +
                          r'\s*)+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*([^}]+)\}', re.S)
        items = item.findall(body)
        if not items:
            fail(f'{func}: no items')
        for kind, iid, text, x, y, cx, cy, st in items:
            iid = iid.strip().replace('win::', '')
            st = style(st, locals_)
            text = unquote(text)
            if kind == 'Icon':
                lines.append(f'    ICON {int(text)}, {iid}, {x}, {y}, {cx}, {cy}, {st}')
            elif kind == 'Text':
                lines.append(f'    CONTROL {rc_string(text)}, {iid}, "STATIC", {st}, '
                             f'{x}, {y}, {cx}, {cy}')
            elif kind == 'PushButton':
                lines.append(f'    CONTROL {rc_string(text)}, {iid}, "BUTTON", {st}, '
                             f'{x}, {y}, {cx}, {cy}')
            else:
                fail(f'{func}: unknown item kind {kind}')
        lines.append('END')
        out.append('\n'.join(lines))
    return out


def pixels(rows, palette):
    """Rows of 0xAARRGGBB, transparent as 0."""
    out = []
    for row in rows:
        line = []
        for c in row:
            line.append(0 if c == '.' else 0xFF000000 | palette[int(c, 16)])
        out.append(line)
    return out


def dib(image, with_mask):
    """A bottom-up 32-bit DIB (the icon form: height doubled, AND mask after)."""
    h, w = len(image), len(image[0])
    header = struct.pack('<IiiHHIIiiII', 40, w, 2 * h if with_mask else h, 1, 32, 0, 0, 0, 0, 0,
                         0)
    data = bytearray()
    for row in reversed(image):
        for p in row:
            data += struct.pack('<I', p)
    if with_mask:
        stride = ((w + 31) // 32) * 4
        for row in reversed(image):
            bits = bytearray(stride)
            for x, p in enumerate(row):
                if p == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            data += bits
    return header + data


def write_ico(path, images):
    entries, blobs = b'', b''
    offset = 6 + 16 * len(images)
    for image in images:
        blob = dib(image, True)
        h, w = len(image), len(image[0])
        entries += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        blobs += blob
        offset += len(blob)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(images)) + entries + blobs)


def write_bmp(path, image):
    h, w = len(image), len(image[0])
    stride = (3 * w + 3) & ~3
    data = bytearray()
    for row in reversed(image):
        for p in row:
            data += bytes((p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF))
        data += bytes(stride - 3 * w)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54) + header + data)


def main():
    outdir, top = sys.argv[1], sys.argv[2]
    inc = open(f'{top}/res/velmora_resources.inc').read()
    ids = read_ids(f'{top}/src/control/resource_ids.h')
    module = open(f'{top}/src/control/module_resources.cpp').read()
    registrations = re.findall(r'RegisterDialogTemplate\((IDD_\w+), (\w+)\(\)\)', module)
    if not registrations:
        fail('no dialog registrations in module_resources.cpp')
    palette = [int(v, 16) for v in
               re.findall(r'0x([0-9A-Fa-f]{6})', re.search(r'kPalette16\[16\] = \{(.*?)\};', inc,
                                                            re.S).group(1))]
    arts = {name: re.findall(STRING, body) for name, body in
            re.findall(r'const char\* const (\w+)\[\] = \{(.*?)\};', inc, re.S)}
    arts = {k: [r[1:-1] for r in v] for k, v in arts.items()}
    pictures = lambda table: re.findall(r'\{(ID[IB]_\w+), (\d+), (\d+), (\w+)\}', table)
    icons = {}
    for rid, w, h, art in pictures(re.search(r'kIcons\[\] = \{(.*?)\};', inc, re.S).group(1)) + \
            pictures(re.search(r'kIcon128SmallImage = (\{.*?\});', inc, re.S).group(1)):
        image = pixels(arts[art], palette)
        if len(image) != int(h) or any(len(r) != int(w) for r in image):
            fail(f'{art} is not {w} x {h}')
        icons.setdefault(ids[rid], []).append(image)
    bitmaps = {ids[rid]: pixels(arts[art], palette) for rid, w, h, art in
               pictures(re.search(r'kBitmaps\[\] = \{(.*?)\};', inc, re.S).group(1))}
    strings = re.findall(r'\{(IDS_\w+), (' + STRING + r')\}', inc)

    rc = ['// Made by windows/res/make_rc.py from res/velmora_resources.inc.',
          '#include <windows.h>', '']
    rc.append('STRINGTABLE\nBEGIN')
    rc += [f'    {ids[name]}, {rc_string(unquote(text))}' for name, text in strings]
    rc.append('END\n')
    rc += [d + '\n' for d in dialogs(inc, ids, registrations)]
    for rid, images in sorted(icons.items()):
        write_ico(f'{outdir}/icon_{rid}.ico', images)
        rc.append(f'{rid} ICON "icon_{rid}.ico"')
    for rid, image in sorted(bitmaps.items()):
        write_bmp(f'{outdir}/bitmap_{rid}.bmp', image)
        rc.append(f'{rid} BITMAP "bitmap_{rid}.bmp"')
    rc.append('1 TYPELIB "velmora.tlb"\n')

    v = re.search(r'kVersionBlock = \{(.*?)\};', inc, re.S).group(1)
    numbers = [re.findall(r'\d+', g) for g in re.findall(r'\{([^}]*)\}', v)]
    texts = [unquote(s) for s in re.findall(STRING, v)]
    lang, cp = re.findall(r'0x([0-9A-Fa-f]{4})', v)[-2:]
    names = ['FileVersion', 'ProductVersion', 'FileDescription', 'ProductName', 'InternalName',
             'OriginalFilename', 'CompanyName', 'LegalTrademarks']
    rc.append('VS_VERSION_INFO VERSIONINFO')
    rc.append(f'FILEVERSION {",".join(numbers[0])}')
    rc.append(f'PRODUCTVERSION {",".join(numbers[1])}')
    rc.append('FILEOS VOS__WINDOWS32\nFILETYPE VFT_DLL\nBEGIN')
    rc.append('    BLOCK "StringFileInfo"\n    BEGIN')
    rc.append(f'        BLOCK "{lang}{cp}"\n        BEGIN')
    for name, text in zip(names, texts):
        rc.append(f'            VALUE "{name}", {rc_string(text)}')
    if len(texts) > len(names):  # the self-registration mark
        rc.append(f'            VALUE "OLESelfRegister", {rc_string(texts[len(names)])}')
    rc.append('        END\n    END')
    rc.append(f'    BLOCK "VarFileInfo"\n    BEGIN\n        VALUE "Translation", 0x{lang}, 0x{cp}')
    rc.append('    END\nEND')
    with open(f'{outdir}/velmora_module.rc', 'w') as f:
        f.write('\n'.join(rc) + '\n')


main()
