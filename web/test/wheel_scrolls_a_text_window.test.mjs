// The mouse wheel scrolls a text window in the browser as it does on the desktop: a click on
// the agreement's "Read" opens the terms; a wheel's notches over the text move it up by 120
// canvas units each (40 pixels of this 360 x 640 page), and notches the other way bring it
// back to its start.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, firstFrame, frames} from "./browser.mjs";
import {screenshotPixels, shareOf} from "./picture.mjs";

const width = 360;
const height = 640;
// Fractions of the picture, y from the top: the terms' "Read" button, the text window's blue
// Close button, and the middle of its text.
const readTerms = {x: 0.786, y: 0.479};
const closeButton = {x: 0.28, y: 0.85, width: 0.07, height: 0.03};
const text = {x: 0.5, y: 0.5};
const closeBlue = [56, 115, 217];
// The rows of the text's viewport, and the columns of its lines.
const textTop = Math.round(0.17 * height);
const textBottom = Math.round(0.8 * height);
const notch = 40;

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

// Per row of the picture from `top` to `bottom`, how many pixels are the text's dark ink.
async function inkRows(page, top, bottom) {
  const {width: rowWidth, data: px} =
      await screenshotPixels(page, {x: 0.08, y: top / height, width: 0.84, height: (bottom - top) / height});
  const rows = [];
  for (let y = 0; y < bottom - top; ++y) {
    let ink = 0;
    for (let x = 0; x < rowWidth; ++x) {
      const i = (y * rowWidth + x) * 4;
      if (px[i] < 110 && px[i + 1] < 110 && px[i + 2] < 130) ++ink;
    }
    rows.push(ink);
  }
  return rows;
}

const closeShown = async (page) => (await shareOf(page, closeButton, closeBlue)) > 0.9;

// The upward shift of `after` against `before` (rows) that matches best, and how well.
function bestShift(before, after) {
  let best = {shift: 0, mismatch: Infinity};
  for (let shift = 0; shift < before.length / 2; ++shift) {
    let mismatch = 0;
    for (let y = 0; y + shift < before.length; ++y) mismatch += Math.abs(after[y] - before[y + shift]);
    mismatch /= before.length - shift;
    if (mismatch < best.mismatch) best = {shift, mismatch};
  }
  return best;
}

// Looks again every few frames until two pictures of the text in a row are the same.
async function settledInk(page) {
  let last = await inkRows(page, textTop, textBottom);
  for (let look = 0; look < 60; ++look) {
    await frames(page, 5);
    const now = await inkRows(page, textTop, textBottom);
    if (now.every((ink, y) => ink === last[y])) return now;
    last = now;
  }
  assert.fail("the text window's text did not come to rest");
}

test("the mouse wheel over a text window's text scrolls it, and back", async () => {
  const {page, lines} = await session.page("?scene=TitleScene", {width, height});
  await firstFrame(page, lines);
  // The agreement takes input once its fade-in has ended, which the picture does not tell
  // apart from its last frames: click until the text window shows.
  for (let attempt = 0; attempt < 40 && !(await closeShown(page)); ++attempt) {
    if (attempt % 4 === 0) await page.mouse.click(readTerms.x * width, readTerms.y * height);
    await frames(page, 10);
  }
  assert.ok(await closeShown(page), `the terms did not open; the page said:\n${lines.join("\n")}`);
  await page.mouse.move(text.x * width, text.y * height);
  const start = await settledInk(page);
  assert.ok(start.reduce((sum, ink) => sum + ink, 0) > 1000, "the terms' text is on the picture");

  for (let turn = 0; turn < 3; ++turn) {
    await page.mouse.wheel({deltaY: 100});
    await frames(page, 2);
  }
  const scrolled = await settledInk(page);
  const moved = bestShift(start, scrolled);
  assert.ok(Math.abs(moved.shift - 3 * notch) <= 2, `the text moved up ${moved.shift} rows, not ${3 * notch}`);
  assert.ok(moved.mismatch < 3, `the text moved and changed: ${moved.mismatch} pixels a row apart`);

  for (let turn = 0; turn < 5; ++turn) {
    await page.mouse.wheel({deltaY: -100});
    await frames(page, 2);
  }
  const back = await settledInk(page);
  assert.equal(bestShift(start, back).shift, 0, "notches the other way bring the text back to its start");
  await page.close();
});
