// The web build has no video decoder: the kit gallery's player reports that with a clear
// message naming the file, and the page goes on drawing and taking taps (a tap asks for the
// video again and hears the same answer).
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, consoleLine, firstFrame, frames} from "./browser.mjs";

const unavailable = /gallery video: cannot play ".*Videos\/KitDemo\.mp4": video is not available in this build/;

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("the gallery's video reports that this build has none, and the game goes on", async () => {
  const width = 360;
  const height = 640;
  const {page, lines} = await session.page("?scene=KitGallery", {touch: true, width, height});
  await firstFrame(page, lines);
  const first = await consoleLine(lines, unavailable);

  await frames(page, 30);
  await page.touchscreen.touchStart(width / 2, height / 2);
  await frames(page, 3);
  await page.touchscreen.touchEnd();
  await consoleLine(lines, unavailable, {from: first.index + 1});
  // The page shows its failure screen when the game's frame loop stops on an error.
  assert.equal(await page.evaluate(() => document.getElementById("loading").classList.contains("failed")), false,
               lines.join("\n"));
  assert.deepEqual(lines.filter((line) => line.startsWith("page error")), [], "the page reported errors");
});
