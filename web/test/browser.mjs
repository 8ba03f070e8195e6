// The browser tests' session: the web build served on 127.0.0.1 and the system's Chromium,
// headless, drawing WebGL 2 with SwiftShader, driven through the DevTools protocol.
// Chromium is found on PATH or named by SQUADRUN_CHROMIUM; the web build is SQUADRUN_WEB_DIR
// (default build/web).
import {execFileSync} from "node:child_process";
import {mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";
import puppeteer from "puppeteer-core";

import {serve} from "../serve.mjs";

export const Width = 720;
export const Height = 1280;

function chromiumPath() {
  if (process.env.SQUADRUN_CHROMIUM) return process.env.SQUADRUN_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium on PATH; install it (./dev setup) or set SQUADRUN_CHROMIUM");
}

// The web build's folder.
export function webDir() { return resolve(process.env.SQUADRUN_WEB_DIR ?? "build/web"); }

export class BrowserSession {
  // `gestureRules` keeps the browser's own rule that a page's sound waits for the player's
  // first act on it; other sessions let sound start at once. `dir` serves another folder
  // than the web build's; `site` (what serve() gave) is a server to share, which the session
  // leaves running when it closes.
  static async open({gestureRules = false, dir = webDir(), site} = {}) {
    const session = new BrowserSession();
    session.profile = mkdtempSync(join(tmpdir(), "squadrun-chromium-"));
    session.ownSite = !site;
    session.site = site ?? await serve({dir});
    const args = [
      "--headless=new",
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      // Headless Chromium's own default lets sound start at once, unlike a phone's browser.
      `--autoplay-policy=${gestureRules ? "document-user-activation-required" : "no-user-gesture-required"}`,
      `--window-size=${Width},${Height}`,
      `--user-data-dir=${session.profile}`,
    ];
    // Chromium's sandbox refuses to start as root; a user's run keeps it.
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    session.browser = await puppeteer.launch({executablePath: chromiumPath(), args, headless: true});
    return session;
  }

  // A new tab at the game's address plus `query` ("?autoplay"), its console gathered in
  // `lines` (and with each line's kind, "log", "warn", "error", ..., in `messages`); `touch` emulates a phone's touch screen. A smaller size than the default
  // 720 x 1280 spares the software rasteriser in tests that play for long. `beforeLoad` runs
  // in the page before any of its own scripts; `page` navigates a tab already open instead of a new one.
  async page(query = "", {touch = false, width = Width, height = Height, beforeLoad, page: tab} = {}) {
    const page = tab ?? await this.browser.newPage();
    await page.setViewport({width, height, hasTouch: touch, isMobile: touch});
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    const lines = [];
    const messages = [];
    page.on("console", (message) => {
      lines.push(message.text());
      messages.push({type: message.type(), text: message.text()});
    });
    page.on("pageerror", (error) => {
      lines.push(`page error: ${error.message}`);
      messages.push({type: "pageerror", text: `page error: ${error.message}`});
    });
    await page.goto(this.site.url + query);
    return {page, lines, messages};
  }

  async close() {
    await this.browser?.close();
    if (this.ownSite) this.site?.server.close();
    rmSync(this.profile, {recursive: true, force: true});
  }
}

// Waits until the page has shown the game's first frame; rejects with the page's own
// words if the game stopped first.
export async function firstFrame(page, lines, timeout = 60000) {
  try {
    await page.waitForFunction(
        () => window.squadrunFirstFrameAt !== undefined || document.getElementById("loading").classList.contains("failed"),
        {timeout, polling: 100});
  } catch (error) {
    throw new Error(`no frame after ${timeout} ms; the page said:\n${lines.join("\n")}`);
  }
  const failed = await page.evaluate(() => document.getElementById("status").textContent);
  if (await page.evaluate(() => window.squadrunFirstFrameAt === undefined)) {
    throw new Error(`the game did not start: ${failed}\n${lines.join("\n")}`);
  }
}

// Waits for `frames` more animation frames of the page (the game draws one in each).
export function frames(page, count) {
  return page.evaluate((count) => new Promise((done) => {
    let left = count;
    const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// Tells the page its tab went to the background (`hidden`) or came back, as a browser does.
export function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", {configurable: true, get: () => hidden});
    Object.defineProperty(document, "visibilityState", {configurable: true, get: () => (hidden ? "hidden" : "visible")});
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Waits until a line of the page's console matches `pattern`, looking from line `from` on;
// resolves to that line's index and its match.
export async function consoleLine(lines, pattern, {from = 0, timeout = 120000} = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    for (let i = from; i < lines.length; ++i) {
      const match = pattern.exec(lines[i]);
      if (match) return {index: i, match};
    }
    if (Date.now() > until) throw new Error(`no console line matched ${pattern}; the page said:\n${lines.join("\n")}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

// An evaluator of expressions in the page that, unlike puppeteer's evaluate (which runs each
// call as if the user had acted), leaves the page without the player's activation: for tests
// of what only a real act of the player may start.
export async function plainEvaluator(page) {
  const cdp = await page.createCDPSession();
  return async (expression) => {
    const {result, exceptionDetails} = await cdp.send("Runtime.evaluate", {expression, awaitPromise: true, returnByValue: true});
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  };
}
