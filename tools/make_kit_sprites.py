#!/usr/bin/env python3
"""Writes the UI kit gallery's gauge sprites (assets/Textures/Kit/*.png): small bars, lit
from above, that an image stretches over its rectangle. Standard library only."""
import pathlib
import struct
import zlib

BARS = {
    "GaugeRed": (220, 60, 50),
    "GaugeYellow": (240, 190, 40),
    "GaugeGreen": (60, 190, 80),
    "GaugeUnder": (250, 250, 250),
}
WIDTH, HEIGHT = 16, 16


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Textures" / "Kit"
    out.mkdir(parents=True, exist_ok=True)
    for name, (r, g, b) in BARS.items():
        rows = []
        for y in range(HEIGHT):
            light = 1.15 - 0.35 * y / (HEIGHT - 1)  # brighter at the top row
            pixel = [min(255, int(c * light)) for c in (r, g, b)] + [255]
            rows.append(pixel * WIDTH)
        (out / f"{name}.png").write_bytes(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()
