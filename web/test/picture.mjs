// What a screenshot of the page shows, counted by colour. The PNG is decoded by the page
// itself (a 2D canvas), so the tests need no image library.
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

// Counts of pixels: near one of `sky` (within 24 per channel), and of the squad's and the
// obstacles' red, yellow and green; `distinct` tells a blank picture from a drawn one.
export async function countColours(page, sky) {
  const png = await page.screenshot({encoding: "base64"});
  return page.evaluate(async (png, sky) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const px = context.getImageData(0, 0, image.width, image.height).data;
    const near = (i, c) => Math.abs(px[i] - c[0]) <= 24 && Math.abs(px[i + 1] - c[1]) <= 24 && Math.abs(px[i + 2] - c[2]) <= 24;
    const counts = {width: image.width, height: image.height, sky: 0, red: 0, yellow: 0, green: 0, distinct: 0};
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
  }, png, sky);
}

// The colour of an image in the agreement window's template, by its object path under the
// window ("Panel", "Panel/Terms Row/Box/Check").
export function agreementColour(path) {
  let node = JSON.parse(readFileSync(join(assets, "Prefabs/UI/Agreement.json"), "utf8"));
  for (const name of path.split("/")) node = node.children.find((child) => child.name === name);
  const image = node.components.find((component) => component.type === "Image");
  return image._color.slice(0, 3).map((channel) => Math.round(channel * 255));
}

// The share of the pixels in `rect` ({x, y, width, height} as fractions of the picture, y
// from the top) that are within 12 per channel of `colour`.
export async function shareOf(page, rect, colour) {
  const png = await page.screenshot({encoding: "base64"});
  return page.evaluate(async (png, rect, colour) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const px = context.getImageData(Math.round(rect.x * image.width), Math.round(rect.y * image.height),
                                    Math.round(rect.width * image.width), Math.round(rect.height * image.height)).data;
    let near = 0;
    for (let i = 0; i < px.length; i += 4) {
      if ([0, 1, 2].every((c) => Math.abs(px[i + c] - colour[c]) <= 12)) ++near;
    }
    return near / (px.length / 4);
  }, png, rect, colour);
}
