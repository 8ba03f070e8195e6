// Writes the web build's service worker (web/sw.js with this build's version and files) into
// the build folder. The version is a hash of every file's name and content, so any change of
// the build gives a new worker and a new cache.
//   node web/site.mjs BUILD_DIR FILE...     (the files by their names in BUILD_DIR)
import {createHash} from "node:crypto";
import {readFileSync, writeFileSync} from "node:fs";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

const [dir, ...files] = process.argv.slice(2);
if (!dir || files.length === 0) {
  console.error("usage: node web/site.mjs BUILD_DIR FILE...");
  process.exit(2);
}
const hash = createHash("sha256");
for (const file of [...files].sort()) {
  hash.update(file + "\0");
  hash.update(readFileSync(join(dir, file)));
}
const version = hash.digest("hex").slice(0, 16);
const template = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "sw.js"), "utf8");
writeFileSync(join(dir, "sw.js"), template.replace("@VERSION@", version).replace("@FILES@", JSON.stringify(files)));
console.log(`site: service worker of build ${version}, ${files.length} files`);
