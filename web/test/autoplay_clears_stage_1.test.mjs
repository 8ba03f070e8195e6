// "?autoplay" in the address: the bot plays stage 1 in the browser, clears it perfect, and
// scores what the headless desktop run of the same bot scores; with "&exact-frames" (1/60 s
// of game time a frame, as headless runs have) it plays frame for frame as the headless run,
// however slowly the browser draws.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, consoleLine, firstFrame} from "./browser.mjs";
import {runDesktop} from "./desktop.mjs";

const result = /^stage 1: ([a-z ,]+), score (\d+), (\d+) frames/m;

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("the autoplay bot clears stage 1 perfect in the browser with the desktop's score", async () => {
  const desktop = result.exec(runDesktop(["--headless", "--autoplay", "--stages", "1"]));
  assert.ok(desktop, "the desktop run printed no result for stage 1");
  assert.equal(desktop[1], "perfect");

  const {page, lines} = await session.page("?autoplay&stages=1", {width: 270, height: 480});
  await firstFrame(page, lines);
  const browser = await consoleLine(lines, result, {timeout: 240000});
  assert.equal(browser.match[1], "perfect", `the bot did not clear stage 1 perfect:\n${lines.join("\n")}`);
  assert.equal(Number(browser.match[2]), Number(desktop[2]), "the browser's score differs from the desktop's");
});

test("with exact frames the browser's bot takes the headless run's frames to the goal", async () => {
  const desktop = result.exec(runDesktop(["--headless", "--autoplay", "--stages", "1"]));
  // A profile of its own: as the desktop's empty data folder, it has not played the tutorial yet.
  const fresh = await BrowserSession.open();
  try {
    const {page, lines} = await fresh.page("?autoplay&stages=1&exact-frames", {width: 270, height: 480});
    await firstFrame(page, lines);
    const browser = await consoleLine(lines, result, {timeout: 240000});
    assert.deepEqual(browser.match.slice(1), desktop.slice(1), "the browser's exact run differs from the headless one");
  } finally {
    await fresh.close();
  }
});
