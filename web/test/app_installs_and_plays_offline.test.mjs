// The game as an installed app: its manifest is valid and Chromium finds it installable; once
// loaded, the game starts and plays with the network gone and the server stopped; and a
// changed build reaches the player whole: the open game keeps the old build's files, and the
// next start has the new build's files and only its cache.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {after, before, test} from "node:test";

import {serve} from "../serve.mjs";
import {BrowserSession, firstFrame, frames, webDir} from "./browser.mjs";
import {countColours, skyColours} from "./picture.mjs";

const width = 270;
const height = 480;
const query = "?preview&squad&stage=1";

// A copy of the build's files, so that the test can change the build without touching it.
const site = mkdtempSync(join(tmpdir(), "squadrun-site-"));
for (const name of readdirSync(webDir()).filter((n) => /\.(html|js|wasm|data|png|webmanifest)$/.test(n))) {
  copyFileSync(join(webDir(), name), join(site, name));
}
const workerFiles = () => JSON.parse(/const Files = (\[.*\]);/.exec(readFileSync(join(site, "sw.js"), "utf8"))[1]);
const workerVersion = () => /const Version = "([0-9a-f]+)";/.exec(readFileSync(join(site, "sw.js"), "utf8"))[1];

let session;
before(async () => { session = await BrowserSession.open({dir: site}); });
after(async () => {
  await session?.close();
  rmSync(site, {recursive: true, force: true});
});

// Resolves once the page's service worker is active and its cache holds every file of the build.
function workerReady(page, version) {
  return page.waitForFunction(async (name, count) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== "activated") return false;
    if (!(await caches.has(name))) return false;
    return (await (await caches.open(name)).keys()).length === count;
  }, {timeout: 60000, polling: 200}, "squadrun-" + version, workerFiles().length);
}

// Until the stage's sky and the squad's colours are on the page.
async function stageShown(page) {
  const sky = skyColours(1);
  for (let look = 0; look < 60; ++look) {
    const c = await countColours(page, sky);
    if (c.sky > 0.1 * width * height && c.red > 20 && c.yellow > 20 && c.green > 20) return true;
    await frames(page, 10);
  }
  return false;
}

test("the app installs, plays offline, and a new build replaces the cached one whole", async () => {
  const first = workerVersion();
  const {page, lines} = await session.page(query, {width, height});
  await firstFrame(page, lines);
  await workerReady(page, first);

  const cdp = await page.createCDPSession();
  const manifest = await cdp.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, [], "the manifest has errors");
  const installability = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installability.installabilityErrors, [], "Chromium does not find the app installable");
  await page.close();

  // The network switched off and the server gone: everything must come from the cache.
  session.site.server.closeAllConnections();
  await new Promise((done) => session.site.server.close(done));
  const offline = await session.browser.newPage();
  await offline.setViewport({width, height});
  const offlineLines = [];
  offline.on("console", (message) => offlineLines.push(message.text()));
  const network = await offline.createCDPSession();
  await network.send("Network.enable");
  await network.send("Network.emulateNetworkConditions", {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await offline.goto(session.site.url + query);
  await firstFrame(offline, offlineLines);
  assert.ok(await stageShown(offline), `offline, the stage did not show; the page said:\n${offlineLines.join("\n")}`);
  await network.send("Network.emulateNetworkConditions", {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});

  // A changed build on the same address: its page differs, so its worker and cache do.
  session.site = await serve({dir: site, port: Number(new URL(session.site.url).port)});
  const marker = "<!-- the second build -->";
  writeFileSync(join(site, "index.html"), readFileSync(join(site, "index.html"), "utf8") + marker + "\n");
  execFileSync("node", [new URL("../site.mjs", import.meta.url).pathname, site, ...workerFiles()]);
  const second = workerVersion();
  assert.notEqual(second, first);

  // The open game's worker finds the new one, which fills its cache and waits; meanwhile the
  // game still gets the old build's files.
  await offline.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await offline.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration.waiting && registration.waiting.state === "installed";
  }, {timeout: 60000, polling: 200});
  assert.equal(await offline.evaluate(async (name) => (await (await caches.open(name)).keys()).length, "squadrun-" + second),
               workerFiles().length, "the new build's cache is not whole");
  const pageThen = await offline.evaluate(() => fetch("index.html").then((r) => r.text()));
  assert.ok(!pageThen.includes("the second build"), "the open game got a file of the new build");
  await offline.close();

  // The next start: the new build, whole, and no other cache.
  const {page: next, lines: nextLines} = await session.page(query, {width, height});
  await firstFrame(next, nextLines);
  await workerReady(next, second);
  const now = await next.evaluate(() => fetch("index.html").then((r) => r.text()));
  assert.ok(now.includes("the second build"), "the next start still has the old build's page");
  assert.ok((await next.content()).includes("the second build"), "the next start shows the old build's page");
  assert.deepEqual(await next.evaluate(() => caches.keys()), ["squadrun-" + second]);
});
