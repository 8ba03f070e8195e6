// The first frame waits only for what it shows: the boot scene plays no sound, so the
// browser's audio context is made after it, and of WebGL's extensions only those the game
// uses are enabled. The game then opens its sound within its first frames.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, firstFrame, frames} from "./browser.mjs";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

// Runs in the page before its scripts: notes the extensions enabled, and those and whether
// there is sound when the first frame is shown.
function watchStart() {
  window.squadrunEnabled = [];
  const proto = WebGL2RenderingContext.prototype;
  const getExtension = proto.getExtension;
  proto.getExtension = function(name) {
    window.squadrunEnabled.push(name);
    return getExtension.call(this, name);
  };
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      const shown = m.onFirstFrame;
      m.onFirstFrame = () => {
        window.squadrunAtFirstFrame = {
          sound: Boolean(m.SDL2 && m.SDL2.audioContext),
          enabled: [...window.squadrunEnabled],
        };
        shown();
      };
    },
  });
}

test("the first frame waits for no sound, which opens on the frames after it", async () => {
  const {page, lines} = await session.page("", {width: 270, height: 480, beforeLoad: `(${watchStart})()`});
  await firstFrame(page, lines);
  const atFirst = await page.evaluate(() => window.squadrunAtFirstFrame);
  assert.equal(atFirst.sound, false, "the audio context was made before the first frame");
  const used = new Set(["WEBGL_debug_renderer_info", "EXT_texture_filter_anisotropic"]);
  assert.deepEqual(atFirst.enabled.filter((name) => !used.has(name)), [], "extensions the game does not use were enabled");
  await frames(page, 10);
  // SDL's device: the audio context and the node the game's mixer fills.
  assert.equal(await page.evaluate(() => Boolean(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audio.scriptProcessorNode)),
               true, `the game's sound did not open after the first frames:\n${lines.join("\n")}`);
});
