#!/usr/bin/env python3
"""Writes every character that the game's texts can show, for the web build's font subset:
the strings of the assets' JSON files (decoded, so "\\u2699" counts as the gear), the assets'
text files, and the code's sources (labels and formats, with their \\u and \\U escapes). Comments
count too: a few glyphs more cost less than a missing one.
    used_characters.py OUT_FILE DIR..."""
import json
import pathlib
import re
import sys

ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


def characters_of(path):
    text = path.read_text(encoding="utf-8")
    found = set(text)
    if path.suffix == ".json":
        for s in strings(json.loads(text)):
            found |= set(s)
    for short, long in ESCAPE.findall(text):
        found.add(chr(int(short or long, 16)))
    return found


def main():
    out, *roots = sys.argv[1:]
    characters = set()
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix in (".json", ".txt", ".cpp", ".h") and path.is_file():
                characters |= characters_of(path)
    characters -= set("\n\r\t")
    pathlib.Path(out).write_text("".join(sorted(characters)), encoding="utf-8")


if __name__ == "__main__":
    main()
