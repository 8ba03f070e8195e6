// The desktop build of the same sources, for what the browser must agree with. Its path is
// SQUADRUN_DESKTOP_BINARY (the web build's CTest sets it to build/release/squadrun).
import {execFileSync} from "node:child_process";
import {existsSync, mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";

const binary = process.env.SQUADRUN_DESKTOP_BINARY ?? "build/release/squadrun";

// Runs the desktop program with its own empty data folder; returns what it printed.
export function runDesktop(args) {
  if (!existsSync(binary)) throw new Error(`no desktop build at ${binary}: ./dev build makes it`);
  const data = mkdtempSync(join(tmpdir(), "squadrun-desktop-"));
  try {
    return execFileSync(binary, [...args, "--data-dir", data],
                        {encoding: "utf8", env: {...process.env, SDL_AUDIODRIVER: "dummy"}, maxBuffer: 64 << 20});
  } finally {
    rmSync(data, {recursive: true, force: true});
  }
}

// The swaps stage N's course asks for, in order: [from slot, to slot] each.
export function requiredSwaps(stage) {
  const out = execFileSync(binary, ["course", "--stage", String(stage)], {encoding: "utf8", maxBuffer: 64 << 20});
  const course = JSON.parse(out.slice(out.indexOf("{"), out.lastIndexOf("}") + 1));
  return course.answer.flatMap((block) => block.swaps);
}
