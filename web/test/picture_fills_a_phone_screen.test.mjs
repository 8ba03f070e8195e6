// A phone's screen is taller than 9:16 (here 9:19.5, DevTools' touch device metrics): the
// picture fills it with no black bars, and a finger at its very top edge, where a 9:16
// picture would leave a bar, starts stage 1 (its tutorial then asks for the first swap).
import assert from "node:assert/strict";
import {after, before, test} from "node:test";
import {mkdirSync} from "node:fs";
import {dirname} from "node:path";

import {BrowserSession, consoleLine, firstFrame} from "./browser.mjs";
import {shareOf} from "./picture.mjs";

const width = 270;
const height = 585;

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("the picture fills a tall phone's screen and a touch at its top edge starts play", async () => {
  const {page, lines} = await session.page("?scene=GameScene&stage=1&verbose", {touch: true, width, height});
  await firstFrame(page, lines);
  const prompt = await consoleLine(lines, /ANIM = Touch/);
  // A 9:16 picture would be 270 x 480 with bars of 52 above and below.
  const black = [0, 0, 0];
  const top = await shareOf(page, {x: 0, y: 0, width: 1, height: 0.08}, black);
  const bottom = await shareOf(page, {x: 0, y: 0.92, width: 1, height: 0.08}, black);
  const shot = process.env.SQUADRUN_SCREENSHOT;
  if (shot) {
    mkdirSync(dirname(shot), {recursive: true});
    await page.screenshot({path: shot});
  }
  assert.ok(top < 0.01, `the top of the screen is black: ${top}`);
  assert.ok(bottom < 0.01, `the bottom of the screen is black: ${bottom}`);

  await page.touchscreen.tap(width / 2, 3);
  await consoleLine(lines, /ANIM = Swipe(Left|Right)/, {from: prompt.index + 1});
});
