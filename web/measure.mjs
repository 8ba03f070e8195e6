// Figures of the web build against the desktop build on the same machine, for
// docs/performance.md, in parts (--parts, all by default):
// - sizes: the download size of each file (gzipped, as web/serve.mjs sends it);
// - load: page load to the first frame in headless Chromium (median over fresh browser
//   profiles, so nothing is cached), in a browser just started and in one already running;
// - start: from the bare address to the title's agreement window ready for a tap (its fade
//   ended: a pixel of its paper reads the paper's colour), and the frames on the way that took
//   longer than 50 ms, which is where start-up spends what the boot scene and the fades do not;
// - phone: a mid-range phone emulated (412 x 915 at pixel ratio 2.625, touch, the CPU slowed
//   four times) while the bot plays stage 7 at exact 1/60 s frames (so that a frame does a
//   60 Hz frame's work however slowly SwiftShader draws), over the whole stage and over its
//   busiest ten seconds: the main loop's time per frame (from its start to its end, before the
//   GPU process draws it), the part of it spent inside WebGL's calls (the browser taking the
//   commands to its GPU process), and the game's own work, the rest; the game's work is split
//   where the runtime starts drawing into the update (input, physics, behaviours) and the
//   drawing's own work (gathering what to draw, planning it, Emscripten's side of each GL
//   call). The kept settings say the tutorial is done, so the bot plays the stage as a
//   returning player does. The page is served cross-origin isolated for these timers' 5 µs
//   resolution;
// - frames: the frame time of the squad preview of stage 1 at 720 x 1280:
// - browser: the game's frame (from the main loop's start to the end of the GPU's work on it:
//   the page reads a pixel back after each frame while measuring), the main thread's part of
//   it, and the animation frames' interval, medians over all measured frames;
// - desktop under Xvfb (Mesa's llvmpipe): frames as fast as they come at exact 1/60 s steps
//   (a screenshot run), the mean of each run's extra frames over a one-second run, median
//   over the runs.
//   node web/measure.mjs [--runs 5] [--frames 240] [--parts sizes,load,start,phone,frames]
//                        [--against OTHER_BUILD_DIR]
// Run it after ./dev build and ./dev web, on a machine as quiet as can be had.
import {execFileSync} from "node:child_process";
import {mkdtempSync, readdirSync, readFileSync, rmSync} from "node:fs";
import {loadavg, tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {parseArgs} from "node:util";
import {gzipSync} from "node:zlib";

import {serve} from "./serve.mjs";
import {BrowserSession, Height, Width, consoleLine, firstFrame, frames} from "./test/browser.mjs";
import {agreementColour} from "./test/picture.mjs";

const {values} = parseArgs({
  options: {
    runs: {type: "string", default: "5"},
    frames: {type: "string", default: "240"},
    parts: {type: "string", default: "sizes,load,start,phone,frames"},
    // Another build's folder: the load part alternates its loads with this build's.
    against: {type: "string"},
  },
});
const parts = new Set(values.parts.split(","));
const runs = Number(values.runs);
const measured = Number(values.frames);
const query = "?preview&squad&stage=1";
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${x.toFixed(1)} ms`;

const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};
const load = () => loadavg().map((x) => x.toFixed(1)).join(" ");

const dir = resolve(process.env.SQUADRUN_WEB_DIR ?? "build/web");
// One local server for every fresh browser, as ./dev web --serve is: it has zipped each file
// once before the first timed load.
const site = await serve({dir});
for (const name of ["index.html", "squadrun.js", "squadrun.wasm", "squadrun.data"]) {
  await fetch(site.url + name, {headers: {"Accept-Encoding": "gzip"}}).then((response) => response.arrayBuffer());
}
const openSession = (options = {}) => BrowserSession.open({site, ...options});
if (parts.has("sizes")) {
  let raw = 0;
  let gzipped = 0;
  for (const name of readdirSync(dir).filter((n) => /\.(html|js|wasm|data|webmanifest|png)$/.test(n))) {
    const bytes = readFileSync(join(dir, name));
    const gz = gzipSync(bytes).length;
    raw += bytes.length;
    gzipped += gz;
    const size = (n) => (n < 1e5 ? `${(n / 1e3).toFixed(1)} kB` : `${(n / 1e6).toFixed(2)} MB`);
    console.log(`${name}: ${size(bytes.length)}, ${size(gz)} gzipped`);
  }
  console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(gzipped / 1e6).toFixed(2)} MB gzipped`);
}
console.log(`load average before: ${load()}`);

// Installs, before the page's scripts, hooks around each frame of the game's main loop:
// window.squadrunFrames gets {at, work} per frame (performance.now() at its end, and the
// milliseconds from its start to its end). With `agreement`, a frame whose pixels at the
// agreement window's paper and its "Read" button show their colours sets
// window.squadrunAgreementAt (the pixels are read back after the frame, which waits for its
// drawing).
function frameHooks(agreement) {
  window.squadrunFrames = [];
  let start = 0;
  const pixel = new Uint8Array(4);
  const near = (c) => [0, 1, 2].every((i) => Math.abs(pixel[i] - c[i]) <= 4);
  const read = (x, y) => {
    const gl = GLctx;
    gl.readPixels(Math.round(x * gl.drawingBufferWidth), Math.round((1 - y) * gl.drawingBufferHeight), 1, 1, gl.RGBA,
                  gl.UNSIGNED_BYTE, pixel);
  };
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      m.preMainLoop = () => { start = performance.now(); };
      m.postMainLoop = () => {
        const at = performance.now();
        window.squadrunFrames.push({at, work: at - start});
        if (!agreement || window.squadrunAgreementAt !== undefined) return;
        read(0.5, 0.635);
        if (!near(agreement.paper)) return;
        read(0.715, 0.48);
        if (near(agreement.button)) window.squadrunAgreementAt = performance.now();
      };
    },
  });
}

// Before the page's scripts: notes when the runtime is ready (the program compiled and the
// data unpacked), just before the game's main() starts.
function startHooks() {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      m.onRuntimeInitialized = () => { window.squadrunRuntimeAt = performance.now(); };
    },
  });
}

if (parts.has("load")) {
  // A browser just started is still setting up its GPU process while the page loads, and the
  // page's first WebGL calls wait on it; a phone's browser is usually running already.
  // Both from a fresh profile, so that nothing of the game is cached. With --against, each run
  // loads the other build too, in turn first, so that both see the same load.
  const builds = [{name: "this build", site}];
  if (values.against) {
    const other = await serve({dir: resolve(values.against)});
    for (const name of ["index.html", "squadrun.js", "squadrun.wasm", "squadrun.data"]) {
      await fetch(other.url + name, {headers: {"Accept-Encoding": "gzip"}}).then((response) => response.arrayBuffer());
    }
    builds.push({name: values.against, site: other});
  }
  for (const running of [false, true]) {
    const steps = builds.map(() => ({"squadrun.js": [], "squadrun.wasm": [], "squadrun.data": [], runtime: [], first: []}));
    for (let run = 0; run < runs; ++run) {
      for (const b of run % 2 ? [...builds.keys()].reverse() : [...builds.keys()]) {
        const session = await BrowserSession.open({site: builds[b].site});
        try {
          let page;
          if (running) {
            page = await session.browser.newPage();
            await page.setViewport({width: Width, height: Height});
            await page.goto("about:blank");
            await page.evaluate(() => new Promise((done) => {
              let left = 10;
              const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
              requestAnimationFrame(next);
            }));
            await new Promise((done) => setTimeout(done, 500));
          }
          const opened = await session.page(query, {beforeLoad: `(${startHooks})()`, page});
          await firstFrame(opened.page, opened.lines);
          const times = await opened.page.evaluate(() => {
            const out = {runtime: window.squadrunRuntimeAt, first: window.squadrunFirstFrameAt};
            for (const entry of performance.getEntriesByType("resource")) out[entry.name.replace(/^.*\//, "")] = entry.responseEnd;
            return out;
          });
          for (const [step, list] of Object.entries(steps[b])) list.push(times[step]);
        } finally {
          await session.close();
        }
      }
    }
    builds.forEach((build, b) => {
      const first = steps[b].first;
      console.log(`page load to first frame (${query}), ${build.name}, ${running ? "a browser already running" : "a browser just started"}: ` +
                  `median ${median(first).toFixed(0)} ms over ${first.length} fresh loads (${first.map((x) => x.toFixed(0)).join(", ")})`);
      console.log(`  on the way, medians after navigation: ${Object.entries(steps[b]).filter(([step]) => step !== "first")
          .map(([step, list]) => `${step === "runtime" ? "runtime ready" : step + " loaded"} ${median(list).toFixed(0)} ms`)
          .join(", ")}`);
    });
  }
  for (const build of builds.slice(1)) build.site.server.close();
}

if (parts.has("start")) {
  const agreement = {paper: agreementColour("Panel"), button: agreementColour("Panel/Terms Row/Read Terms")};
  const ready = [];
  const after = [];
  const long = [];
  for (let run = 0; run < runs; ++run) {
    const session = await openSession();
    try {
      const {page, lines} = await session.page("", {width: 360, height: 640, beforeLoad: `(${frameHooks})(${JSON.stringify(agreement)})`});
      await firstFrame(page, lines);
      await page.waitForFunction(() => window.squadrunAgreementAt !== undefined, {timeout: 60000, polling: 100});
      const {first, at, frames} = await page.evaluate(() =>
          ({first: window.squadrunFirstFrameAt, at: window.squadrunAgreementAt, frames: window.squadrunFrames}));
      ready.push(at);
      after.push(at - first);
      long.push(frames.filter((f) => f.at <= at && f.work > 50).map((f) => `${f.work.toFixed(0)} ms at ${(f.at - first).toFixed(0)}`));
    } finally {
      await session.close();
    }
  }
  console.log(`the bare address to the agreement ready (360 x 640): median ${median(ready).toFixed(0)} ms after ` +
              `navigation (${ready.map((x) => x.toFixed(0)).join(", ")}), ${median(after).toFixed(0)} ms after the first ` +
              `frame (${after.map((x) => x.toFixed(0)).join(", ")})`);
  long.forEach((frames, run) => console.log(`  load ${run + 1}: frames over 50 ms, ms after the first frame: ${frames.join(", ") || "none"}`));
}

// Before the page's scripts: window.squadrunParts gets, per frame of the main loop, {at,
// work, gl, update, calls}: performance.now() at its end, the milliseconds from its start to
// its end, those spent inside WebGL's calls (each method of the context is timed), those of
// the update (up to where the runtime starts drawing, Module.onDrawStart, less any WebGL
// calls before it), and the number of calls. With `tutorialDone` the kept settings say that
// the player has reached a goal before, so the stage is played, not taught.
function partHooks(tutorialDone) {
  window.squadrunParts = [];
  let start = 0;
  let gl = 0;
  let drawAt = 0;
  let glBefore = 0;
  let calls = 0;
  let timed = null;
  const time = (context) => {
    const proto = WebGL2RenderingContext.prototype;
    for (const key of Object.getOwnPropertyNames(proto)) {
      const method = Object.getOwnPropertyDescriptor(proto, key).value;
      if (key === "constructor" || typeof method !== "function") continue;
      context[key] = function (...args) {
        const t = performance.now();
        const result = method.apply(context, args);
        gl += performance.now() - t;
        ++calls;
        return result;
      };
    }
    timed = context;
  };
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      if (tutorialDone) {
        m.onRuntimeInitialized = () => FS.writeFile("/data/settings.json", JSON.stringify({ints: {Tutorial: 1}}));
      }
      m.preMainLoop = () => {
        if (typeof GLctx !== "undefined" && GLctx !== timed) time(GLctx);
        gl = drawAt = glBefore = calls = 0;
        start = performance.now();
      };
      m.onDrawStart = () => {
        drawAt = performance.now();
        glBefore = gl;
      };
      m.postMainLoop = () => {
        const at = performance.now();
        window.squadrunParts.push({at, work: at - start, gl, update: (drawAt || at) - start - glBefore, calls});
      };
    },
  });
}

if (parts.has("phone")) {
  const isolatedSite = await serve({dir, isolated: true});
  const session = await BrowserSession.open({site: isolatedSite});
  try {
    const page = await session.browser.newPage();
    await page.setViewport({width: 412, height: 915, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true});
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: 4});
    await page.evaluateOnNewDocument(`(${partHooks})(true)`);
    const lines = [];
    page.on("console", (message) => lines.push(message.text()));
    // Exact frames: each frame does a 60 Hz frame's work, however slowly the emulation draws.
    await page.goto(session.site.url + "?autoplay&scene=GameScene&stage=7&stages=1&exact-frames");
    await firstFrame(page, lines, 120000);
    const done = await consoleLine(lines, /^stage 7: .*/, {timeout: 1800000});
    if (!(await page.evaluate(() => window.crossOriginIsolated))) throw new Error("the phone's page is not cross-origin isolated");
    // The first frame draws the stage's first picture after its build: not a frame of play.
    const frames = (await page.evaluate(() => window.squadrunParts)).slice(1);
    const work = frames.map((f) => f.work);
    const intervals = frames.slice(1).map((f, i) => f.at - frames[i].at);
    // The busiest ten seconds of game time: the 600 frames with the most work in all.
    const span = Math.min(600, work.length);
    let best = {from: 0, sum: -1};
    for (let from = 0, sum = 0; from + span <= work.length; sum -= work[from++]) {
      if (from === 0) for (let i = 0; i < span; ++i) sum += work[i];
      else sum += work[from + span - 1];
      if (sum > best.sum) best = {from, sum};
    }
    const figures = (list) => {
      const of = (pick) => {
        const xs = list.map(pick);
        return `${ms(percentile(xs, 50))} / ${ms(percentile(xs, 95))}`;
      };
      return `main loop ${of((f) => f.work)}, in WebGL's calls ${of((f) => f.gl)}, the game's own work ` +
             `${of((f) => f.work - f.gl)} (update ${of((f) => f.update)}, drawing's own ` +
             `${of((f) => f.work - f.gl - f.update)}), ${median(list.map((f) => f.calls))} WebGL calls a frame`;
    };
    console.log(`phone emulated (412 x 915 at 2.625, touch, CPU / 4), stage 7 by the bot at exact 1/60 s frames ` +
                `(${done.match[0]}), 50th / 95th percentile per frame:`);
    console.log(`  the whole stage, ${frames.length} frames: ${figures(frames)}; worst main loop ${ms(Math.max(...work))}`);
    console.log(`  busiest ten seconds (frames ${best.from + 1} to ${best.from + span}): ` +
                figures(frames.slice(best.from, best.from + span)));
    console.log(`  a frame every ${ms(median(intervals))} of wall time (median)`);
  } finally {
    await session.close();
    isolatedSite.server.close();
  }
}

if (parts.has("frames")) {
  const work = [];
  const main = [];
  const intervals = [];
  for (let run = 0; run < runs; ++run) {
    const session = await openSession();
    try {
      const {page, lines} = await session.page(query);
      await firstFrame(page, lines);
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
}
console.log(`load average after: ${load()}`);
site.server.close();
