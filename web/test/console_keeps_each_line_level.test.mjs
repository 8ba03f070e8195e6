// The game's log reaches the browser's console at its level: debug lines as console.log,
// warnings as console.warn, and only errors as console.error, so a page's error count means
// something.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, consoleLine, firstFrame, frames} from "./browser.mjs";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

const kindOf = (messages, index) => messages[index].type;

test("a stage's preview writes its debug lines as console.log and no console.error", async () => {
  // Debug lines are written only with --verbose.
  const {page, lines, messages} = await session.page("?preview&squad&stage=1&verbose", {width: 270, height: 480});
  await firstFrame(page, lines);
  const initialized = await consoleLine(lines, /^Initialized\.$/);
  assert.equal(kindOf(messages, initialized.index), "log");
  await frames(page, 60);
  assert.deepEqual(messages.filter((m) => m.type === "error").map((m) => m.text), [], "a clean start logged errors");
});

test("a warning of the game is a console.warn", async () => {
  const {page, lines, messages} = await session.page("?scene=KitGallery", {width: 270, height: 480});
  await firstFrame(page, lines);
  const warning = await consoleLine(lines, /^warning: gallery video: cannot play/);
  assert.equal(kindOf(messages, warning.index), "warn");
  assert.deepEqual(messages.filter((m) => m.type === "error").map((m) => m.text), []);
});

test("the program's own failure is a console.error", async () => {
  const {lines, messages} = await session.page("?scene=NoSuchScene", {width: 270, height: 480});
  const failure = await consoleLine(lines, /^squadrun: .*NoSuchScene/);
  assert.equal(kindOf(messages, failure.index), "error");
});
