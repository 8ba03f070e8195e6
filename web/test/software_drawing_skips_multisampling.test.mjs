// Headless Chromium draws WebGL with SwiftShader, on the CPU, where every extra sample and
// anisotropic tap costs the frame: the renderer sees through the browser's masked renderer
// name and, as on the desktop's llvmpipe, draws without either.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {BrowserSession, firstFrame, frames} from "./browser.mjs";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

test("on SwiftShader the renderer's picture has one sample and its textures no anisotropic filtering", async () => {
  // Logs what the game asks of WebGL for its picture and its textures.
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
  };
  const {page, lines} = await session.page("?preview&squad&stage=1", {beforeLoad: watch});
  await firstFrame(page, lines);
  await frames(page, 10);
  const renderer = await page.evaluate(() => GLctx.getExtension("WEBGL_debug_renderer_info") &&
                                              GLctx.getParameter(0x9246));  // UNMASKED_RENDERER_WEBGL
  assert.match(renderer, /SwiftShader/, "this test needs Chromium's software rasteriser");
  const storages = lines.filter((line) => line.startsWith("webgl: renderbuffer"));
  assert.ok(storages.length > 0, `the game made no picture:\n${lines.join("\n")}`);
  assert.deepEqual(storages.filter((line) => !line.endsWith(" 0 samples")), [], "multisampled on the CPU");
  assert.deepEqual(lines.filter((line) => line.startsWith("webgl: anisotropy")), [], "anisotropic on the CPU");
});
