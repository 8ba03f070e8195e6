// The page loads in headless Chromium, the game draws its first frame, and a few seconds
// later the stage is on the canvas: its sky and the squad's and obstacles' colours.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";
import {mkdirSync} from "node:fs";
import {dirname} from "node:path";

import {BrowserSession, Height, Width, firstFrame, frames} from "./browser.mjs";
import {countColours, skyColours} from "./picture.mjs";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("the page loads and the squad preview shows stage 1's sky and the three colours", async () => {
  const {page, lines} = await session.page("?preview&squad&stage=1");
  await firstFrame(page, lines);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display), "none",
               "the loading screen is still up");
  // The scene fades in; a software rasteriser on a busy machine may take many seconds of
  // wall time for the game's first seconds, so look again until the stage is there.
  const sky = skyColours(1);
  const shown = (c) => c.sky > 2000 && c.red > 50 && c.yellow > 50 && c.green > 50;
  let counts;
  for (let look = 0; look < 60 && !(counts && shown(counts)); ++look) {
    await frames(page, 10);
    counts = await countColours(page, sky);
  }
  const shot = process.env.SQUADRUN_SCREENSHOT;
  if (shot) {
    mkdirSync(dirname(shot), {recursive: true});
    await page.screenshot({path: shot});
  }
  assert.equal(counts.width, Width);
  assert.equal(counts.height, Height);
  assert.ok(counts.distinct > 50, `the picture is blank (${counts.distinct} colours)`);
  assert.ok(counts.sky > 2000, `the stage's sky is missing: ${JSON.stringify(counts)}`);
  for (const colour of ["red", "yellow", "green"]) {
    assert.ok(counts[colour] > 50, `no ${colour} on the stage: ${JSON.stringify(counts)}\n${lines.join("\n")}`);
  }
  const errors = lines.filter((line) => /page error|squadrun: .*(error|cannot)/i.test(line));
  assert.deepEqual(errors, [], "the page reported errors");
});
