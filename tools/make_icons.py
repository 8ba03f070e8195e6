#!/usr/bin/env python3
"""Draws the web app's icons from the boot scene's logo (assets/Scenes/BootScene.json): the
logo's rectangles and its title, in their colours, on the boot screen's paper, square.
    make_icons.py OUT_DIR [SIZE ...]    writes OUT_DIR/icon-SIZE.png (default 192 and 512)
Uses Pillow (Debian's python3-pil) and the game's DejaVu font."""
import json
import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "assets" / "Scenes" / "BootScene.json"
FONTS = {False: "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         True: "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}
# The logo's width as a share of the icon's: launchers round the corners or cut a circle.
LOGO_SHARE = 0.8


def component(entry, kind):
    return next((c for c in entry.get("components", []) if c["type"] == kind), None)


def find(entries, name):
    for entry in entries:
        if entry.get("name") == name:
            return entry
        found = find(entry.get("children", []), name)
        if found:
            return found
    return None


def place(rect_node, parent):
    """The rectangle (x, y, width, height; y up) a RectNode takes inside its parent's."""
    px, py, pw, ph = parent
    amin = rect_node.get("_anchorMin", [0.5, 0.5])
    amax = rect_node.get("_anchorMax", [0.5, 0.5])
    pivot = rect_node.get("_pivot", [0.5, 0.5])
    delta = rect_node.get("_sizeDelta", [100, 100])
    offset = rect_node.get("_anchoredPosition", [0, 0])
    size = [(amax[i] - amin[i]) * (pw, ph)[i] + delta[i] for i in range(2)]
    ref = [(px, py)[i] + (amin[i] + (amax[i] - amin[i]) * pivot[i]) * (pw, ph)[i] for i in range(2)]
    return (ref[0] + offset[0] - pivot[0] * size[0], ref[1] + offset[1] - pivot[1] * size[1], size[0], size[1])


def colour(rgba):
    return tuple(round(255 * c) for c in rgba[:3])


def draw(entry, rect, canvas, scale, height):
    """Draws an entry's image or text and its children's; rect is in logo units."""
    x, y, w, h = rect
    box = (x * scale, height - (y + h) * scale, (x + w) * scale, height - y * scale)
    image = component(entry, "Image")
    if image:
        canvas.rectangle(box, fill=colour(image.get("_color", [1, 1, 1, 1])))
    text = component(entry, "Text")
    if text:
        font = ImageFont.truetype(FONTS[text.get("_bold", False)], round(text.get("_fontSize", 14) * scale))
        canvas.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), text["_text"], font=font, anchor="mm",
                    fill=colour(text.get("_color", [0, 0, 0, 1])))
    for child in entry.get("children", []):
        node = component(child, "RectNode")
        draw(child, place(node, rect) if node else rect, canvas, scale, height)


def icon(size):
    scene = json.loads(SCENE.read_text())["objects"]
    paper = component(find(scene, "Background"), "Image")["_color"]
    logo = find(scene, "Logo")
    _, _, w, h = place(component(logo, "RectNode"), (0, 0, 0, 0))
    scale = LOGO_SHARE * size / w
    picture = Image.new("RGB", (size, size), colour(paper))
    # The logo centred: its own rectangle placed in the middle of the square.
    left = (size / scale - w) / 2
    bottom = (size / scale - h) / 2
    draw({"children": logo.get("children", [])}, (left, bottom, w, h), ImageDraw.Draw(picture), scale, size)
    return picture


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size in [int(s) for s in sys.argv[2:]] or [192, 512]:
        icon(size).save(out / f"icon-{size}.png", optimize=True)


if __name__ == "__main__":
    main()
