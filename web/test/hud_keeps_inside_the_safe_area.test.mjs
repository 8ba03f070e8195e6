// On a phone whose notch and home bar take part of the screen (DevTools' safe-area insets),
// the page hands the game its safe area and the HUD moves down below the notch by exactly
// the inset, while the stage still fills the whole screen.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, firstFrame, frames} from "./browser.mjs";
import {screenshotPixels} from "./picture.mjs";

const width = 270;
const height = 480;

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

// The row, from the top, of the first sharp darkening in a column through the score's backing
// box (left of its digits), within the picture's top third: the box's top edge (the stage's
// progress bar below it darkens the column as sharply).
async function scoreBoxTop(page) {
  const rows = Math.round(height / 3);
  const {data: px} = await screenshotPixels(page, {x: Math.round(width * 0.35) / width, y: 0, width: 1 / width, height: rows / height});
  const light = (y) => px[4 * y] + px[4 * y + 1] + px[4 * y + 2];
  let best = {y: -1, drop: 0};
  for (let y = 1; y < rows; ++y) {
    const drop = light(y - 1) - light(y);
    if (drop > 60) return {y, drop};
    if (drop > best.drop) best = {y, drop};
  }
  return best;
}

async function hudTop(insets) {
  const page = await session.browser.newPage();
  await page.setViewport({width, height, hasTouch: true, isMobile: true});
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setSafeAreaInsetsOverride", {insets});
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  await page.goto(session.site.url + "?scene=GameScene&stage=1");
  await firstFrame(page, lines);
  // Past the fade-in: the edge is sharpest once the fader is gone.
  let edge;
  for (let look = 0; look < 40; ++look) {
    await frames(page, 10);
    edge = await scoreBoxTop(page);
    if (edge.drop > 60) break;
  }
  const area = await page.evaluate(() => Module.squadrunSafeArea);
  await page.close();
  return {edge, area};
}

test("the HUD keeps below a phone's notch by the notch's height", async () => {
  const plain = await hudTop({});
  const notched = await hudTop({top: 48, bottom: 24});
  assert.deepEqual(plain.area, [0, 0, 1, 1]);
  assert.deepEqual(notched.area, [0, 24 / height, 1, 1 - 48 / height]);
  assert.ok(plain.edge.drop > 60 && notched.edge.drop > 60, `no score box found: ${JSON.stringify([plain, notched])}`);
  // 50 of 1920 canvas units below the top without a notch, and the notch's 48 pixels lower with one.
  assert.ok(Math.abs(plain.edge.y - 12.5) <= 2, `the score box's top is at ${plain.edge.y}`);
  assert.ok(Math.abs(notched.edge.y - plain.edge.y - 48) <= 2,
            `the score box moved from ${plain.edge.y} to ${notched.edge.y}, not by the notch's 48 pixels`);
});
