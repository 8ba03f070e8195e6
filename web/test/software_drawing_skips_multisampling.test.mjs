// Headless Chromium draws WebGL with SwiftShader, on the CPU, where every extra sample and
// anisotropic tap costs the frame: the renderer sees through the browser's masked renderer
// name and, as on the desktop's llvmpipe, draws without either.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, firstFrame, frames} from "./browser.mjs";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("on SwiftShader the renderer draws with one sample and no anisotropic filtering", async () => {
  // Logs what the game asks of WebGL for its picture and its textures, and counts its draws.
  const watch = () => {
    const gl = WebGL2RenderingContext.prototype;
    const storage = gl.renderbufferStorageMultisample;
    gl.renderbufferStorageMultisample = function(target, samples, ...rest) {
      console.log(`webgl: renderbuffer with ${samples} samples`);
      return storage.call(this, target, samples, ...rest);
    };
    const parameter = gl.texParameterf;
    gl.texParameterf = function(target, name, value) {
      if (name === 0x84fe) console.log(`webgl: anisotropy ${value}`);  // TEXTURE_MAX_ANISOTROPY_EXT
      return parameter.call(this, target, name, value);
    };
    window.webglDraws = 0;
    for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"]) {
      const draw = gl[name];
      gl[name] = function(...args) {
        ++window.webglDraws;
        return draw.apply(this, args);
      };
    }
  };
  const {page, lines} = await session.page("?preview&squad&stage=1", {beforeLoad: watch});
  await firstFrame(page, lines);
  await frames(page, 10);
  const renderer = await page.evaluate(() => GLctx.getExtension("WEBGL_debug_renderer_info") &&
                                              GLctx.getParameter(0x9246));  // UNMASKED_RENDERER_WEBGL
  assert.match(renderer, /SwiftShader/, "this test needs Chromium's software rasteriser");
  assert.ok(await page.evaluate(() => window.webglDraws) > 0, `the game drew nothing:\n${lines.join("\n")}`);
  const multisampled = lines.filter((line) => /^webgl: renderbuffer with ([2-9]|\d\d+) samples/.test(line));
  assert.deepEqual(multisampled, [], "multisampled on the CPU");
  assert.deepEqual(lines.filter((line) => line.startsWith("webgl: anisotropy")), [], "anisotropic on the CPU");
});
