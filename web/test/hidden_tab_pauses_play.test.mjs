// In the game scene a tab going to the background pauses play as a desktop window losing
// focus does: the pause menu is up when the tab shows again, and nothing runs on by itself.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, consoleLine, firstFrame, frames, setHidden} from "./browser.mjs";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

// The kept settings of a player who has accepted the documents and finished the tutorial.
async function keepSettings(ints) {
  const {page, lines} = await session.page("?scene=GameScene&stage=1", {width: 270, height: 480});
  await firstFrame(page, lines);
  await page.evaluate((text) => new Promise((done, failed) => {
    FS.writeFile("/data/settings.json", text);
    FS.syncfs(false, (error) => (error ? failed(new Error(String(error))) : done()));
  }), JSON.stringify({floats: {}, ints}));
  await page.close();
}

test("a hidden tab pauses play and showing it again leaves the game paused", async () => {
  await keepSettings({"Tutorial": 1, "Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1});
  const {page, lines} = await session.page("?scene=GameScene&stage=1&autoplay&verbose", {width: 270, height: 480});
  await firstFrame(page, lines);
  await consoleLine(lines, /ANIM = Touch/);
  await frames(page, 90);
  assert.ok(!lines.some((line) => line.startsWith("pause:")), "paused before the tab was hidden");

  await setHidden(page, true);
  await consoleLine(lines, /pause: play paused at/, {timeout: 20000});
  await frames(page, 10);
  await setHidden(page, false);
  await frames(page, 20);
  const picture = () => page.screenshot({encoding: "base64"});
  const shown = await picture();
  await frames(page, 60);
  assert.equal(await picture(), shown, "the game went on after the tab showed again");
  assert.ok(!lines.some((line) => line.startsWith("pause: play resumed")), "play resumed by itself");
});
