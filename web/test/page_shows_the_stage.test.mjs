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

test("the page loads and the stage preview shows stage 1's sky and the three colours", async () => {
  const {page, lines} = await session.page("?preview&stage=1");
  await firstFrame(page, lines);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display), "none",
               "the loading screen is still up");
  // A few seconds of play, in the game's own frames: the browser gives SwiftShader its time.
  await frames(page, 90);
  const shot = process.env.SQUADRUN_SCREENSHOT;
  if (shot) {
    mkdirSync(dirname(shot), {recursive: true});
    await page.screenshot({path: shot});
  }
  const counts = await countColours(page, skyColours(1));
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
