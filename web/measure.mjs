// Figures of the web build against the desktop build on the same machine, for
// docs/performance.md: the download size (gzipped, as web/serve.mjs sends it), page load to
// the first frame in headless Chromium (median over fresh browser profiles, so nothing is
// cached), and the frame time of the squad preview of stage 1 at 720 x 1280:
// - browser: the game's frame (from the main loop's start to the end of the GPU's work on it:
//   the page reads a pixel back after each frame while measuring), the main thread's part of
//   it, and the animation frames' interval, medians over all measured frames;
// - desktop under Xvfb (Mesa's llvmpipe): frames as fast as they come at exact 1/60 s steps
//   (a screenshot run), the mean of each run's extra frames over a one-second run, median
//   over the runs.
//   node web/measure.mjs [--runs 5] [--frames 240]
// Run it after ./dev build and ./dev web, on a machine as quiet as can be had.
import {execFileSync} from "node:child_process";
import {mkdtempSync, readdirSync, readFileSync, rmSync} from "node:fs";
import {loadavg, tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {parseArgs} from "node:util";
import {gzipSync} from "node:zlib";

import {BrowserSession, Height, Width, firstFrame, frames} from "./test/browser.mjs";

const {values} = parseArgs({options: {runs: {type: "string", default: "5"}, frames: {type: "string", default: "240"}}});
const runs = Number(values.runs);
const measured = Number(values.frames);
const query = "?preview&squad&stage=1";
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${x.toFixed(1)} ms`;

const dir = resolve(process.env.SQUADRUN_WEB_DIR ?? "build/web");
let raw = 0;
let gzipped = 0;
for (const name of readdirSync(dir).filter((n) => /\.(html|js|wasm|data)$/.test(n))) {
  const bytes = readFileSync(join(dir, name));
  const gz = gzipSync(bytes).length;
  raw += bytes.length;
  gzipped += gz;
  const size = (n) => (n < 1e5 ? `${(n / 1e3).toFixed(1)} kB` : `${(n / 1e6).toFixed(2)} MB`);
  console.log(`${name}: ${size(bytes.length)}, ${size(gz)} gzipped`);
}
console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(gzipped / 1e6).toFixed(2)} MB gzipped`);
console.log(`load average before: ${loadavg().map((x) => x.toFixed(1)).join(" ")}`);

const loads = [];
const work = [];
const main = [];
const intervals = [];
for (let run = 0; run < runs; ++run) {
  const session = await BrowserSession.open();
  try {
    const {page, lines} = await session.page(query);
    await firstFrame(page, lines);
    loads.push(await page.evaluate(() => window.squadrunFirstFrameAt));
    await frames(page, 30);
    const sample = await page.evaluate((count) => new Promise((done) => {
      const work = [];
      const main = [];
      const stamps = [];
      let start = 0;
      Module.preMainLoop = () => { start = performance.now(); };
      const pixel = new Uint8Array(4);
      Module.postMainLoop = () => {
        main.push(performance.now() - start);
        // Reading a pixel back waits until the GPU has drawn the frame.
        GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, pixel);
        work.push(performance.now() - start);
        stamps.push(performance.now());
        if (work.length > count) {
          Module.preMainLoop = Module.postMainLoop = undefined;
          done({work: work.slice(1), main: main.slice(1), intervals: stamps.slice(1).map((t, i) => t - stamps[i])});
        }
      };
    }), measured);
    work.push(...sample.work);
    main.push(...sample.main);
    intervals.push(...sample.intervals);
  } finally {
    await session.close();
  }
}
console.log(`page load to first frame (${query}): median ${median(loads).toFixed(0)} ms over ${loads.length} loads ` +
            `(${loads.map((x) => x.toFixed(0)).join(", ")})`);
console.log(`browser at ${Width} x ${Height}: frame ${ms(median(work))} median (${ms(median(main))} of it on the ` +
            `main thread, before the GPU's share), animation frames every ${ms(median(intervals))} (median), over ` +
            `${work.length} frames`);

// The desktop program's screenshot run renders its span of game time as fast as it can.
const desktop = process.env.SQUADRUN_DESKTOP_BINARY ?? "build/release/squadrun";
function desktopSeconds(seconds) {
  const out = mkdtempSync(join(tmpdir(), "squadrun-measure-"));
  try {
    const started = process.hrtime.bigint();
    execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1600x24", desktop, "--preview", "--squad", "--stage", "1",
                              "--window", `${Width}x${Height}`, "--seconds", String(seconds), "--screenshot",
                              join(out, "frame.png"), "--data-dir", join(out, "data")],
                 {stdio: "ignore", env: {...process.env, SDL_AUDIODRIVER: "dummy"}});
    return Number(process.hrtime.bigint() - started) / 1e6;
  } finally {
    rmSync(out, {recursive: true, force: true});
  }
}
const extraFrames = measured * 2;
const perFrame = [];
for (let run = 0; run < runs; ++run) {
  const short = desktopSeconds(1);
  const long = desktopSeconds(1 + extraFrames / 60);
  perFrame.push((long - short) / extraFrames);
}
console.log(`desktop under Xvfb at ${Width} x ${Height}: frame ${ms(median(perFrame))} median of ${runs} runs ` +
            `(${perFrame.map((x) => x.toFixed(1)).join(", ")})`);
console.log(`load average after: ${loadavg().map((x) => x.toFixed(1)).join(" ")}`);
