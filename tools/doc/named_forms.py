"""Writes the named form of every reference page's first example: the same
panel with velmora_add and named properties, taken from the raw example's
parameter strings through the description of every kind (the velmora
package's). It stands under "## With named properties", before the page's
first other section, followed by the raw example's picture, which
velmora_doc_examples checks it draws again pixel for pixel.

    PYTHONPATH=build/python /usr/bin/python3 tools/doc/named_forms.py doc
"""

import os
import re
import sys

from velmora import _instruments

HEADING = "## With named properties"
MARKER = "% With named properties: the panel of the example below."


def matlab_strings(text):
    """The arguments of a call: 'quoted' strings (with '' inside) and numbers."""
    args, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "'":
            j, out = i + 1, ""
            while j < len(text):
                if text[j] == "'" and j + 1 < len(text) and text[j + 1] == "'":
                    out, j = out + "'", j + 2
                elif text[j] == "'":
                    break
                else:
                    out, j = out + text[j], j + 1
            args.append(out)
            i = j + 1
        elif c.isdigit() or c == "-":
            m = re.match(r"-?[0-9.]+", text[i:])
            args.append(float(m.group()))
            i += len(m.group())
        elif c.isalpha():
            m = re.match(r"[A-Za-z_][A-Za-z0-9_]*", text[i:])
            args.append(Expression(m.group()))
            i += len(m.group())
        else:
            i += 1
    return args


class Expression(str):
    """A variable of the example, passed on as it stands."""


def quote(text):
    if isinstance(text, Expression):
        return str(text)
    return "'" + text.replace("'", "''") + "'"


def number(v):
    return repr(int(v)) if float(v).is_integer() else repr(v)


def convert_add(args, names):
    key, ic_id, strings = args[0], int(args[1]), list(args[2:])
    k = _instruments.kind_of(key)
    pairs = [("Id", str(ic_id))]
    for p, (codec, fields) in enumerate(k.parameters):
        text = strings[p] if p < len(strings) else ""
        if isinstance(text, Expression):
            pairs.append((names[(p, 0)], str(text)))
            continue
        if codec in ("integers", "numbers"):
            values = [v for v in text.split(",") if v.strip() != ""]
            values = values[:len(fields)]
            if p == 0:
                box = [number(float(v)) for v in values] + ["1"] * (len(fields) - len(values))
                pairs.append(("Position", "[" + " ".join(box) + "]"))
                continue
            for field, v in zip(fields, values):
                try:
                    value = float(v)
                except ValueError:
                    value = 0.0
                if field.type == "choice":
                    names_by_value = {c: n for n, c in field.choices.items()}
                    shown = quote(names_by_value[int(value)]) if value.is_integer() and int(
                        value) in names_by_value else number(value)
                else:
                    shown = number(value)
                pairs.append((names[(p, field.index)], shown))
        elif codec == "text list":
            f = fields[0]
            items = [s for s in text.split(f.separator)] if text else []
            pairs.append((names[(p, 0)], "{" + ", ".join(quote(s) for s in items) + "}"))
        else:
            if not fields:
                continue
            if k.command == (p, 0):
                if text:
                    pairs.append(("Callback", quote(text)))
            else:
                pairs.append((names[(p, 0)], quote(text)))
    return k, ic_id, pairs


def octave_names(k):
    """(parameter, field) -> the Octave property name of the field."""
    names = {}
    for p, (_, fields) in enumerate(k.parameters):
        for field in fields:
            raw = field.raw_name
            if raw in ("Kind", "Id", "Position", "Visible", "Data", "Callback"):
                raw = k.key + raw
            names[(p, field.index)] = raw
    return names


def named_block(raw_block):
    lines, out, ics = raw_block.split("\n"), [MARKER], {}
    for line in lines:
        m = re.match(r"\s*h\.addIC2Container\((.*)\);\s*$", line)
        if m:
            args = matlab_strings(m.group(1))
            k = _instruments.kind_of(args[0])
            _, ic_id, pairs = convert_add(args, octave_names(k))
            var = re.sub(r"[^a-z0-9]", "", k.key.lower()) + str(ic_id)
            ics[ic_id] = (var, k)
            call = f"{var} = velmora_add(h, {quote(k.key)}"
            parts = [call] + [f"{quote(n)}, {v}" for n, v in pairs]
            text, width = parts[0], len(parts[0])
            for part in parts[1:]:
                if width + len(part) + 2 > 92:
                    text += ", ...\n    " + part
                    width = 4 + len(part)
                else:
                    text += ", " + part
                    width += len(part) + 2
            out.append(text + ");")
            continue
        m = re.match(r"\s*h\.setICValue\((\d+),\s*0,\s*(.+)\);\s*$", line)
        if m and int(m.group(1)) in ics:
            out.append(f"{ics[int(m.group(1))][0]}.Value = {m.group(2)};")
            continue
        m = re.match(r"\s*h\.setICArray\((\d+),\s*0,\s*\d+,\s*'(\w+)',\s*([^,]+),\s*([^)]+)\);\s*$",
                     line)
        if m and int(m.group(1)) in ics and m.group(3).strip() == "1" and m.group(4).strip() == "0":
            out.append(f"{ics[int(m.group(1))][0]}.Data = {m.group(2)};")
            continue
        out.append(line)
    return "\n".join(out)


def rewrite(path):
    text = open(path, encoding="utf-8").read()
    # The section of a previous run goes first.
    text = re.sub(r"\n" + re.escape(HEADING) + r"\n.*?(?=\n## )", "", text, flags=re.S)
    examples = [m for m in re.finditer(r"```matlab\n(.*?)\n```\n\s*\n!\[([^\]]*)\]\((img/[^)]+)\)",
                                       text, re.S)]
    if not examples:
        return
    raw = examples[0]
    block = named_block(raw.group(1))
    key = os.path.basename(path)[:-3]
    section = (f"\n{HEADING}\n\nThe panel of the first example below (the raw form, with the\n"
               f"parameter strings), written with named properties: `velmora_add` returns a\n"
               f"`VelmoraInstrument`; `velmora_properties('{key}')` lists the names, types,\n"
               f"defaults and ranges. Setting a creation field later makes the instrument again\n"
               f"at its id (`help VelmoraInstrument`).\n\n```matlab\n{block}\n```\n\n"
               f"![{raw.group(2)}]({raw.group(3)})\n")
    first = text.index("\n## ")
    text = text[:first] + "\n" + section + text[first:]
    text = re.sub(r"\n\n\n+", "\n\n", text)
    open(path, "w", encoding="utf-8").write(text)


def main():
    folder = os.path.join(sys.argv[1], "instruments")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".md"):
            rewrite(os.path.join(folder, name))


if __name__ == "__main__":
    main()
