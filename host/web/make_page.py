#!/usr/bin/env python3
"""Writes the web page: page.html with the page script, the firmware
(emscripten output with the wasm inside), the panel pictures and the
demonstration's memory image embedded, so that the one file works when
opened from disk."""
import argparse
import base64
import json
import pathlib
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--template", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--firmware", required=True)
    ap.add_argument("--pictures", required=True, help="folder with bkgnd.png, lamp_on.png, key_*.png and icon_32.png")
    ap.add_argument("--demo-memory", required=True, help="the demonstration's memory image")
    ap.add_argument("-o", "--output", required=True)
    a = ap.parse_args()

    folder = pathlib.Path(a.pictures)
    names = ["bkgnd.png", "lamp_on.png"] + sorted(p.name for p in folder.glob("key_*.png"))
    pictures = {n: "data:image/png;base64," + base64.b64encode((folder / n).read_bytes()).decode() for n in names}
    icon = "data:image/png;base64," + base64.b64encode((folder / "icon_32.png").read_bytes()).decode()
    demo = base64.b64encode(pathlib.Path(a.demo_memory).read_bytes()).decode()
    parts = {
        "/*@ICON@*/": icon,
        "/*@DEMO_MEMORY@*/": "window.ZolmarDemoMemory = " + json.dumps(demo) + ";",
        "/*@PICTURES@*/": "window.ZolmarPictures = " + json.dumps(pictures, separators=(",", ":")) + ";",
        "/*@PAGE@*/": pathlib.Path(a.page).read_text(encoding="utf-8"),
        "/*@FIRMWARE@*/": pathlib.Path(a.firmware).read_text(encoding="utf-8"),
    }
    html = pathlib.Path(a.template).read_text(encoding="utf-8")
    for marker, text in parts.items():
        # A script element ends at the first "</script" whatever the quoting.
        if "</script" in text.lower():
            sys.exit(f"make_page.py: {marker} holds '</script'")
        # The icon is both the page's and the title's picture.
        if html.count(marker) != 1 and not (marker == "/*@ICON@*/" and html.count(marker) > 1):
            sys.exit(f"make_page.py: the template needs {marker} once")
        html = html.replace(marker, text)
    out = pathlib.Path(a.output)
    tmp = out.with_suffix(".tmp")
    tmp.write_text(html, encoding="utf-8")
    tmp.replace(out)


if __name__ == "__main__":
    main()
