// What a screenshot of the page shows. The PNG is decoded by the page itself (a 2D canvas),
// so the tests need no image library.
import {readFileSync} from "node:fs";
import {join} from "node:path";

const assets = new URL("../../assets/", import.meta.url).pathname;

function hexColour(text) {
  const n = parseInt(text.slice(1, 7), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

// The top and horizon colours of a stage's sky, from its colour configuration.
export function skyColours(stage) {
  const config = JSON.parse(readFileSync(join(assets, `Stages/Colors/Stage${stage}.json`), "utf8"));
  const sky = JSON.parse(readFileSync(join(assets, `${config.SkyBox}.json`), "utf8"));
  return [hexColour(sky.SkyTop), hexColour(sky.SkyHorizon)];
}

// The pixels of `rect` ({x, y, width, height} as fractions of the picture, y from the top;
// the whole picture by default) in a screenshot of the page: {width, height, data} with
// `data` four bytes (RGBA) a pixel, rows from the top.
export async function screenshotPixels(page, rect = {x: 0, y: 0, width: 1, height: 1}) {
  const png = await page.screenshot({encoding: "base64"});
  const {width, height, bytes} = await page.evaluate(async (png, rect) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const width = Math.round(rect.width * image.width);
    const height = Math.round(rect.height * image.height);
    const px = context.getImageData(Math.round(rect.x * image.width), Math.round(rect.y * image.height), width, height).data;
    let text = "";
    for (let i = 0; i < px.length; i += 0x8000) text += String.fromCharCode(...px.subarray(i, i + 0x8000));
    return {width, height, bytes: btoa(text)};
  }, png, rect);
  return {width, height, data: Buffer.from(bytes, "base64")};
}

// Counts of pixels: near one of `sky` (within 24 per channel), and of the squad's and the
// obstacles' red, yellow and green; `distinct` tells a blank picture from a drawn one.
export async function countColours(page, sky) {
  const {width, height, data: px} = await screenshotPixels(page);
  const near = (i, c) => Math.abs(px[i] - c[0]) <= 24 && Math.abs(px[i + 1] - c[1]) <= 24 && Math.abs(px[i + 2] - c[2]) <= 24;
  const counts = {width, height, sky: 0, red: 0, yellow: 0, green: 0, distinct: 0};
  const seen = new Set();
  for (let i = 0; i < px.length; i += 4) {
    const [r, g, b] = [px[i], px[i + 1], px[i + 2]];
    if (seen.size < 1000) seen.add((r << 16) | (g << 8) | b);
    if (sky.some((c) => near(i, c))) ++counts.sky;
    if (r > 150 && g < 90 && b < 110) ++counts.red;
    if (r > 170 && g > 100 && g < 200 && b < 70) ++counts.yellow;
    if (g > 110 && r < 90 && b < 100) ++counts.green;
  }
  counts.distinct = seen.size;
  return counts;
}

// The colour of an image in the agreement window's template, by its object path under the
// window ("Panel", "Panel/Terms Row/Box/Check").
export function agreementColour(path) {
  let node = JSON.parse(readFileSync(join(assets, "Prefabs/UI/Agreement.json"), "utf8"));
  for (const name of path.split("/")) node = node.children.find((child) => child.name === name);
  const image = node.components.find((component) => component.type === "Image");
  return image._color.slice(0, 3).map((channel) => Math.round(channel * 255));
}

// The share of the pixels in `rect` (as screenshotPixels takes it) that are within 12 per
// channel of `colour`.
export async function shareOf(page, rect, colour) {
  const {data: px} = await screenshotPixels(page, rect);
  let near = 0;
  for (let i = 0; i < px.length; i += 4) {
    if ([0, 1, 2].every((c) => Math.abs(px[i + c] - colour[c]) <= 12)) ++near;
  }
  return near / (px.length / 4);
}
