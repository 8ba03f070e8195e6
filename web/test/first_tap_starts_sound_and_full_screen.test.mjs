// A player who only touches: with the browser's own rule that sound waits for the player's
// act, one tap of an emulated touch screen (DevTools touch events, no mouse event at all)
// starts the page's audio, its sound reaches the speakers, and the page goes full screen.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, plainEvaluator} from "./browser.mjs";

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

// Looks every few animation frames until `holds` (an expression) is true in the page;
// resolves to whether it was.
async function within(run, holds, looks = 100) {
  for (let look = 0; look < looks; ++look) {
    if (await run(holds)) return true;
    await run("new Promise((done) => { let n = 5; const next = () => (--n ? requestAnimationFrame(next) : done()); requestAnimationFrame(next); })");
  }
  return false;
}

test("the first tap of a finger starts the sound and the full screen", async () => {
  const {page, lines} = await session.page("?scene=TitleScene", {touch: true, width, height, beforeLoad: watchMouseAndSound});
  // Nothing here may use puppeteer's evaluate: each call would count as an act of the player.
  const run = await plainEvaluator(page);
  assert.ok(await within(run, "window.squadrunFirstFrameAt !== undefined", 600), `no first frame:\n${lines.join("\n")}`);
  assert.ok(await within(run, "Boolean(Module.SDL2 && Module.SDL2.audioContext)"), "the game made no audio context");
  assert.equal(await run("navigator.userActivation.hasBeenActive"), false);
  assert.equal(await run("Module.SDL2.audioContext.state"), "suspended",
               "the audio started before any act of the player: the browser's rule is not in force");
  assert.equal(await run("window.squadrunAudibleBlocks"), 0);

  await page.touchscreen.tap(width / 2, height * 0.1);
  assert.ok(await within(run, "Module.SDL2.audioContext.state === 'running'", 20),
            `the audio context is ${await run("Module.SDL2.audioContext.state")} after the tap`);
  assert.ok(await within(run, "document.fullscreenElement === document.documentElement", 20),
            "the page is not full screen after the tap");
  assert.ok(await within(run, "window.squadrunAudibleBlocks > 0"), "no sound came out after the tap");
  assert.equal(await run("window.squadrunMouseEvents"), 0, "the tap also made mouse events");
});
