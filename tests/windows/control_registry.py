#!/usr/bin/env python3
"""control_registry.py LINUX_REGISTRY REGISTERED.reg UNREGISTERED.reg: holds
what regsvr32 wrote into Wine's registry (an export of HKEY_CLASSES_ROOT) to
the registry file the Linux build writes for the same module, and requires
that after regsvr32 /u no key of the module is left. Paths differ between the
two (the module's file): only what follows the path is compared. Prints what
differs and exits 1 when anything does (2 for bad input)."""
import re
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
    except (OSError, IndexError, UnicodeError) as e:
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
        # oleaut32 registers a 64-bit module's library as win64.
        if len(parts) > 3 and parts[1] == 'typelib' and parts[-1] == 'win32':
            key = key[:-len('win32')] + 'win64'
        if key not in registered:
            print(f'not registered: {key}')
            failed = True
            continue
        # The type library's own subkeys are oleaut32's (win64 in place of
        # win32 on a 64-bit system): their values are not compared.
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
