// Figures of the web build in headless Chromium (SwiftShader) at 720 x 1280, as medians:
// page load to the first frame, the interval between frames, and the download size.
//   node web/measure.mjs [--runs 5] [--query "?preview&squad&stage=1"]
// Run it on a quiet machine after ./dev web; the numbers go in docs/performance.md.
import {readdirSync, readFileSync} from "node:fs";
import {join, resolve} from "node:path";
import {parseArgs} from "node:util";
import {gzipSync} from "node:zlib";

import {BrowserSession, firstFrame, frames} from "./test/browser.mjs";

const {values} = parseArgs({
  options: {runs: {type: "string", default: "5"}, query: {type: "string", default: "?preview&squad&stage=1"}},
});
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const dir = resolve(process.env.SQUADRUN_WEB_DIR ?? "build/web");
let raw = 0;
let gzipped = 0;
for (const name of readdirSync(dir).filter((n) => /\.(html|js|wasm|data)$/.test(n))) {
  const bytes = readFileSync(join(dir, name));
  const gz = gzipSync(bytes).length;
  raw += bytes.length;
  gzipped += gz;
  console.log(`${name}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzipped`);
}
console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(gzipped / 1e6).toFixed(2)} MB gzipped`);

const loads = [];
const intervals = [];
for (let run = 0; run < Number(values.runs); ++run) {
  const session = await BrowserSession.open();
  try {
    const {page, lines} = await session.page(values.query);
    await firstFrame(page, lines);
    loads.push(await page.evaluate(() => window.squadrunFirstFrameAt));
    await frames(page, 30);
    intervals.push(...await page.evaluate(() => new Promise((done) => {
      const times = [];
      const step = (t) => (times.push(t), times.length > 120 ? done(times.slice(1).map((x, i) => x - times[i])) :
                                                          requestAnimationFrame(step));
      requestAnimationFrame(step);
    })));
  } finally {
    await session.close();
  }
}
console.log(`page load to first frame: median ${median(loads).toFixed(0)} ms over ${loads.length} loads ` +
            `(${loads.map((x) => x.toFixed(0)).join(", ")})`);
console.log(`frame interval: median ${median(intervals).toFixed(1)} ms over ${intervals.length} frames`);
