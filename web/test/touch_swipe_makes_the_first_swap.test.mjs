// A finger on an emulated touch screen, through the DevTools protocol: the tap that starts
// stage 1 and the swipe the tutorial asks for first, which the game's log confirms.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, consoleLine, firstFrame, frames} from "./browser.mjs";
import {requiredSwaps} from "./desktop.mjs";

const width = 270;
const height = 480;
// Where the game reads a swipe (fractions of the picture, y from the top): over the lane of
// slot 2, 1 or 0 from left to right, at the runners' height.
const laneX = (slot) => [5 / 6, 1 / 2, 1 / 6][slot] * width;
const swipeY = (1 - 0.35) * height;

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("a touch swipe makes the first swap stage 1's tutorial asks for", async () => {
  const [from, to] = requiredSwaps(1)[0];
  const {page, lines} = await session.page("?scene=GameScene&stage=1&verbose", {touch: true, width, height});
  await firstFrame(page, lines);

  const start = await consoleLine(lines, /ANIM = Touch/);
  await page.touchscreen.tap(laneX(1), swipeY);
  const asked = await consoleLine(lines, /ANIM = Swipe(Left|Right)/, {from: start.index + 1});
  assert.equal(asked.match[1], to < from ? "Right" : "Left", "the tutorial's hand points the way of the swap");
  assert.ok(!lines.some((line) => line.startsWith("tutorial: swap")), "no swap before the swipe");

  // A finger's swipe over a few frames, from the runner toward its new lane.
  const x = laneX(from);
  const travel = (to < from ? 1 : -1) * 0.12 * width;
  await page.touchscreen.touchStart(x, swipeY);
  for (let step = 1; step <= 6; ++step) {
    await frames(page, 1);
    await page.touchscreen.touchMove(x + (travel * step) / 6, swipeY);
  }
  await frames(page, 1);
  await page.touchscreen.touchEnd();

  const made = await consoleLine(lines, /tutorial: swap 1 of \d+ made, slot (\d) to (\d)/, {from: asked.index});
  assert.deepEqual([Number(made.match[1]), Number(made.match[2])], [from, to]);
});
