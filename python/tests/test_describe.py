"""The kinds' description through the module: every kind, its strings'
fields with their property names, types and missing values, its channels,
menus and keys; what an unknown kind or a wrong argument gives."""

import pytest

import velmora


def test_every_kind_is_described_with_its_fields():
    kinds = velmora.describe()
    keys = [kind["key"] for kind in kinds]
    assert len(keys) >= 24 and len({k.lower() for k in keys}) == len(keys)
    for kind in kinds:
        assert kind["summary"]
        assert kind["parameters"], kind["key"]
        names = [f["name"] for p in kind["parameters"] for f in p["fields"]]
        assert len({n.lower() for n in names}) == len(names), kind["key"]
        for parameter in kind["parameters"]:
            for field in parameter["fields"]:
                assert field["type"] in ("number", "integer", "boolean", "colour", "choice",
                                         "text", "text list")
                assert field["default"] == ("" if field["type"] in ("text", "text list") else "1")
        assert velmora.describe(kind["key"].lower()) == kind


def test_one_kind_carries_its_layout_channels_and_menus():
    meter = velmora.describe("Meter")
    assert meter["parameters"][0]["layout"] == "x,y,w,h"
    needle = next(f for f in meter["parameters"][1]["fields"] if f["name"] == "NeedleColor")
    assert needle["type"] == "colour" and needle["min"] is None
    style = meter["parameters"][1]["fields"][7]
    assert style["name"] == "Style" and {"value": 4, "name": "upper half circle"} in style["choices"]
    assert velmora.describe("Arrow")["parameters"][0]["layout"] == "x,y,length,thickness"
    grid = velmora.describe("Gird")
    assert [(m["number"], m["label"]) for m in grid["menus"]] == [(1, "Copy Data"), (2, "Screen Copy")]
    assert {k["key"] for k in velmora.describe("EDIT")["keys"]} >= {"return", "tab", "enter"}


@pytest.mark.parametrize("argument, error, message", [
    ("Meter ", ValueError, r"describe: no instrument kind 'Meter '; the kinds are Button, "),
    ("", ValueError, r"no instrument kind ''"),
    ("x" * 1000, ValueError, r"\(1000 characters\)"),
    ("Met\0er", ValueError, r"no instrument kind"),
    (3, TypeError, r"describe: the type key must be a str"),
])
def test_an_unknown_kind_is_refused(argument, error, message):
    with pytest.raises(error, match=message):
        velmora.describe(argument)


def test_the_help_of_addIC2Container_lists_the_described_kinds():
    doc = velmora.Control.addIC2Container.__doc__
    for kind in velmora.describe():
        assert f"  {kind['key']}" in doc and kind["summary"] in doc, kind["key"]
