// A tab in the background pauses the game, as a desktop window that loses focus does: while
// the page says it is hidden no frame advances, and when it shows again the game goes on.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, firstFrame, frames, setHidden} from "./browser.mjs";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("the squad stands still while the tab is hidden and runs on when it shows again", async () => {
  // The squad runs the stage with the camera behind it: every frame of play is a new picture.
  const {page, lines} = await session.page("?preview&squad&stage=1", {width: 270, height: 480});
  await firstFrame(page, lines);
  const picture = () => page.screenshot({encoding: "base64"});
  await frames(page, 30);
  const running = await picture();
  await frames(page, 10);
  assert.notEqual(await picture(), running, "the squad does not run");

  await setHidden(page, true);
  await frames(page, 5);
  const paused = await picture();
  await frames(page, 30);
  assert.equal(await picture(), paused, "the game went on in a hidden tab");

  await setHidden(page, false);
  await frames(page, 10);
  assert.notEqual(await picture(), paused, "the game did not go on when the tab showed again");
});
