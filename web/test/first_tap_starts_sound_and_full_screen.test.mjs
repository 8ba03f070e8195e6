// A player who only touches: with the browser's own rule that sound waits for the player's
// act, one tap of an emulated touch screen (DevTools touch events, no mouse event at all)
// starts the page's audio, its sound reaches the speakers, and the page goes full screen.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, firstFrame, frames} from "./browser.mjs";

const width = 270;
const height = 480;

// Runs in the page before its scripts: counts mouse events, and blocks of sound with any
// sample above silence that the game's audio hands to the browser.
function watchMouseAndSound() {
  window.squadrunMouseEvents = 0;
  for (const type of ["mousedown", "mouseup", "mousemove"]) {
    document.addEventListener(type, () => ++window.squadrunMouseEvents, true);
  }
  window.squadrunAudibleBlocks = 0;
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function(...args) {
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, "onaudioprocess", {
      get: () => handler,
      set: (fill) => {
        handler = fill;
        EventTarget.prototype.addEventListener.call(node, "audioprocess", (event) => {
          fill(event);
          const samples = event.outputBuffer.getChannelData(0);
          if (samples.some((x) => Math.abs(x) > 1e-3)) ++window.squadrunAudibleBlocks;
        });
      },
    });
    return node;
  };
}

let session;
before(async () => { session = await BrowserSession.open({gestureRules: true}); });
after(async () => { await session?.close(); });

// Looks every few frames until `holds()` in the page; resolves to whether it did.
async function within(page, holds, looks = 100) {
  for (let look = 0; look < looks; ++look) {
    if (await page.evaluate(holds)) return true;
    await frames(page, 5);
  }
  return false;
}

test("the first tap of a finger starts the sound and the full screen", async () => {
  const {page, lines} = await session.page("?scene=TitleScene", {touch: true, width, height, beforeLoad: watchMouseAndSound});
  await firstFrame(page, lines);
  assert.ok(await within(page, () => Boolean(Module.SDL2 && Module.SDL2.audioContext)), "the game made no audio context");
  await frames(page, 30);
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "suspended",
               "the audio started before any act of the player: the browser's rule is not in force");
  assert.equal(await page.evaluate(() => window.squadrunAudibleBlocks), 0);

  // In the sky above the title, where a tap starts nothing.
  await page.touchscreen.tap(width / 2, height * 0.1);
  assert.ok(await within(page, () => Module.SDL2.audioContext.state === "running", 20),
            `the audio context is ${await page.evaluate(() => Module.SDL2.audioContext.state)} after the tap`);
  assert.ok(await within(page, () => document.fullscreenElement === document.documentElement, 20),
            "the page is not full screen after the tap");
  assert.ok(await within(page, () => window.squadrunAudibleBlocks > 0), "no sound came out after the tap");
  assert.equal(await page.evaluate(() => window.squadrunMouseEvents), 0, "the tap also made mouse events");
});
