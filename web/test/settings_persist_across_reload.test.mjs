// From its bare address the page starts as the desktop program does: the boot screen, then
// the title with its agreement. The settings live in IndexedDB: the agreement accepted by
// touch stays accepted after a reload, and a corrupt stored file gives the defaults (the
// agreement again), with the bad file kept aside as on the desktop.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";
import {mkdirSync} from "node:fs";
import {dirname} from "node:path";

import {BrowserSession, consoleLine, firstFrame, frames} from "./browser.mjs";
import {agreementColour, countColours, shareOf, skyColours} from "./picture.mjs";

const width = 360;
const height = 640;
// Fractions of the picture, y from the top: the rows of the agreement's two boxes and its OK
// button, the middle of each box's check mark, a strip of bare paper between the privacy row
// and the button, and the left end of the terms' "Read" button (the boot screen has the
// paper's colour too, and no button).
const termsRow = {x: 0.5, y: 0.479};
const privacyRow = {x: 0.5, y: 0.5625};
const okButton = {x: 0.5, y: 0.716};
const termsCheck = {x: 0.15, y: 0.471, width: 0.03, height: 0.016};
const privacyCheck = {x: 0.15, y: 0.555, width: 0.03, height: 0.016};
const paperStrip = {x: 0.12, y: 0.61, width: 0.76, height: 0.05};
const readButton = {x: 0.7, y: 0.465, width: 0.03, height: 0.03};
const paper = agreementColour("Panel");
const check = agreementColour("Panel/Terms Row/Box/Check");
const button = agreementColour("Panel/Terms Row/Read Terms");
const settingsFile = "/data/settings.json";

let session;
before(async () => { session = await BrowserSession.open(); });
after(async () => { await session?.close(); });

// Looks at the page every few frames until `shown(page)` holds; fails after `looks` looks.
async function waitUntil(page, lines, what, shown, looks = 120) {
  for (let look = 0; look < looks; ++look) {
    if (await shown(page)) return;
    await frames(page, 5);
  }
  assert.fail(`${what} did not happen; the page said:\n${lines.join("\n")}`);
}

const agreementShown = async (page) =>
  (await shareOf(page, paperStrip, paper)) > 0.95 && (await shareOf(page, readButton, button)) > 0.9;
const agreementGone = async (page) => (await shareOf(page, paperStrip, paper)) < 0.05;
const checked = (rect) => async (page) => (await shareOf(page, rect, check)) > 0.9;
// The title's demo stage in full view, with no window dimming it.
const titleInView = async (page) => (await countColours(page, skyColours(3))).sky > 0.05 * width * height;

// A finger down for a few frames and up again, at fractions of the picture, until the page
// shows `done`: the window takes input only once its fade-in has ended, which the picture
// does not tell apart from its last frames.
async function touchUntil(page, lines, at, what, done) {
  for (let attempt = 0; attempt < 20; ++attempt) {
    await page.touchscreen.touchStart(at.x * width, at.y * height);
    await frames(page, 3);
    await page.touchscreen.touchEnd();
    await frames(page, 5);
    if (await done(page)) return;
  }
  assert.fail(`${what} did not happen; the page said:\n${lines.join("\n")}`);
}

const storedFiles = (page) => page.evaluate(() => FS.readdir("/data").filter((name) => !name.startsWith(".")));
const stored = (page) => page.evaluate((path) => FS.analyzePath(path).exists ? FS.readFile(path, {encoding: "utf8"}) : "",
                                       settingsFile);
// True once the copy of the data folder to IndexedDB that the last save started has ended.
const keptInBrowser = (page) => page.evaluate(() => !(Module.squadrunStorage && Module.squadrunStorage.running));

test("the bare address boots to the title's agreement; accepted by touch, it stays accepted after a reload",
     async () => {
       const {page, lines} = await session.page("", {touch: true, width, height});
       await firstFrame(page, lines);
       await waitUntil(page, lines, "the agreement window", agreementShown);
       assert.equal(await titleInView(page), false, "the agreement dims the title behind it");
       const shot = process.env.SQUADRUN_SCREENSHOT;
       if (shot) {
         mkdirSync(dirname(shot), {recursive: true});
         await page.screenshot({path: shot});
       }
       assert.deepEqual(await storedFiles(page), [], "a fresh browser has no settings");

       await touchUntil(page, lines, termsRow, "the terms' check mark", checked(termsCheck));
       await touchUntil(page, lines, privacyRow, "the privacy check mark", checked(privacyCheck));
       assert.ok(await checked(termsCheck)(page), "the terms' box is still checked");
       await touchUntil(page, lines, okButton, "the agreement's fade-out",
                        async (page) => !(await agreementShown(page)));
       await waitUntil(page, lines, "the agreement's close", agreementGone);
       await waitUntil(page, lines, "the settings' copy to IndexedDB",
                       async (page) => /"Confirmation.TermsOfService": 1/.test(await stored(page)) &&
                                       /"Confirmation.PrivacyPolicy": 1/.test(await stored(page)) &&
                                       await keptInBrowser(page));

       await page.reload();
       await firstFrame(page, lines);
       const kept = await stored(page);
       assert.match(kept, /"Confirmation.TermsOfService": 1/, "the reloaded page lost the terms' confirmation");
       assert.match(kept, /"Confirmation.PrivacyPolicy": 1/, "the reloaded page lost the privacy confirmation");
       await waitUntil(page, lines, "the title in full view", titleInView);
       await frames(page, 30);
       assert.ok(await agreementGone(page), "the agreement shows again after the reload");
       assert.ok(await titleInView(page));
       await page.close();
     });

test("a corrupt stored settings file gives the defaults after a reload, and is kept aside", async () => {
  const {page, lines} = await session.page("", {touch: true, width, height});
  await firstFrame(page, lines);
  // Both confirmations, cut off: no longer JSON.
  await page.evaluate((path) => new Promise((done, failed) => {
    FS.writeFile(path, '{"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1');
    FS.syncfs(false, (error) => (error ? failed(new Error(String(error))) : done()));
  }), settingsFile);

  const from = lines.length;
  await page.reload();
  await firstFrame(page, lines);
  await consoleLine(lines, /settings file \/data\/settings\.json is corrupt .*starting with defaults/, {from});
  assert.deepEqual(await storedFiles(page), ["settings.json.corrupt"]);
  await waitUntil(page, lines, "the agreement window on the defaults", agreementShown);
  const errors = lines.slice(from).filter((line) => /page error|game stopped/i.test(line));
  assert.deepEqual(errors, [], "the page reported errors");
  await page.close();
});
