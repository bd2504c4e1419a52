#!/usr/bin/env python3
"""control_registry.py LINUX_REGISTRY REGISTERED.reg UNREGISTERED.reg MODULE:
holds what regsvr32 wrote into Wine's registry (an export of
HKEY_CLASSES_ROOT, 64-bit view) for MODULE to the registry file the Linux
build writes for the same module, and requires that after regsvr32 /u no key
of the module is left. Paths differ between the two (the module's file): only
what follows the path is compared. Where the keys belong depends on the
module's bitness, read from its PE header: a 32-bit module on a 64-bit system
writes its classes and interfaces into the 32-bit view (Wow6432Node) and its
type library under win32; a 64-bit one writes them in place and its library
under win64. Prints what differs and exits 1 when anything does (2 for bad
input)."""
import re
import struct
import sys

SECTION = re.compile(r'^\[(.*)\]$')
VALUE = re.compile(r'^(@|"(?:[^"\\]|\\.)*")="((?:[^"\\]|\\.)*)"$')


def unescape(text):
    return re.sub(r'\\(.)', lambda m: {'n': '\n'}.get(m.group(1), m.group(1)), text)


def parse(text):
    keys, key = {}, None
    for line in text.splitlines():
        line = line.strip()
        m = SECTION.match(line)
        if m:
            key = m.group(1).lower()
            keys.setdefault(key, {})
            continue
        m = VALUE.match(line)
        if m and key is not None:
            name = '' if m.group(1) == '@' else unescape(m.group(1)[1:-1])
            keys[key][name.lower()] = unescape(m.group(2))
    return keys


def read_export(path):
    data = open(path, 'rb').read()
    return data.decode('utf-16') if data[:2] in (b'\xff\xfe', b'\xfe\xff') else data.decode('latin-1')


def module_bits(path):
    """32 or 64, from the machine field of the module's PE header."""
    with open(path, 'rb') as f:
        data = f.read(4096)
    if data[:2] != b'MZ' or len(data) < 0x40:
        raise ValueError(f'{path}: not a PE module')
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    if pe + 6 > len(data) or data[pe:pe + 4] != b'PE\0\0':
        raise ValueError(f'{path}: not a PE module')
    machine = struct.unpack_from('<H', data, pe + 4)[0]
    bits = {0x14c: 32, 0x8664: 64}.get(machine)
    if bits is None:
        raise ValueError(f'{path}: machine {machine:#x} is neither i386 nor x86-64')
    return bits


# Subkeys of HKEY_CLASSES_ROOT that a 64-bit system keeps apart for 32-bit
# modules; everything else (ProgIDs, TypeLib) both views share.
REDIRECTED = ('clsid', 'interface')


def expected_key(key, bits):
    """Where a module of BITS bits has KEY (as the Linux build names it)."""
    parts = key.split('\\')
    if len(parts) > 3 and parts[1] == 'typelib' and parts[-1] == 'win32' and bits == 64:
        return key[:-len('win32')] + 'win64'
    if bits == 32 and len(parts) > 1 and parts[1] in REDIRECTED:
        return '\\'.join([parts[0], 'wow6432node'] + parts[1:])
    return key


def after_path(value):
    """What follows the module's path: ', 1' of a toolbox bitmap, '' of a path."""
    m = re.match(r'^(?:[A-Za-z]:)?[\\/].*?(\.ocx|\.so|\.exe|[^\\/,]*)(, .*)?$', value,
                 re.IGNORECASE)
    return (m.group(2) or '') if m else value


def main():
    try:
        linux = parse(open(sys.argv[1], encoding='utf-8').read())
        registered = parse(read_export(sys.argv[2]))
        unregistered = parse(read_export(sys.argv[3]))
        bits = module_bits(sys.argv[4])
    except (OSError, IndexError, UnicodeError, ValueError) as e:
        print(e)
        return 2
    if not linux:
        print(f'{sys.argv[1]}: no keys')
        return 2
    failed = False
    ours = set()
    for key, values in linux.items():
        parts = key.split('\\')
        ours.update(p for p in parts[1:3] if p.startswith('{') or p.startswith('velmora.'))
        # A 64-bit process finding a 32-bit server among its classes could
        # not load it.
        if bits == 32 and parts[1] == 'clsid' and key in registered:
            print(f'a 32-bit server in the 64-bit view: {key}')
            failed = True
        key = expected_key(key, bits)
        if key not in registered:
            print(f'not registered: {key}')
            failed = True
            continue
        # The type library's own subkeys are oleaut32's: their values are
        # not compared.
        if len(parts) > 3 and parts[1] == 'typelib':
            continue
        for name, value in values.items():
            theirs = registered[key].get(name)
            path_valued = name == '' and parts[-1] in ('inprocserver32', 'toolboxbitmap32')
            same = theirs is not None and (
                after_path(theirs) == after_path(value) if path_valued else theirs == value)
            if not same:
                print(f'{key} "{name}": {theirs!r}, not {value!r}')
                failed = True
        if parts[-1] == 'inprocserver32' and not registered[key].get('', '').lower().endswith(
                'velmora.ocx'):
            print(f'{key}: the server is not Velmora.ocx')
            failed = True
    left = [k for k in unregistered if any(o in k.split('\\') for o in ours)]
    for key in left:
        print(f'left after regsvr32 /u: {key}')
    return 1 if failed or left else 0


sys.exit(main())
