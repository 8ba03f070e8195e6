// Completes the web build's page and writes its service worker: the page in the build folder
// gets the sizes of the program and its data (for the loading bar), and web/sw.js becomes the
// build's sw.js with this build's version and files. The version is a hash of every file's
// name and content, so any change of the build gives a new worker and a new cache.
//   node web/site.mjs BUILD_DIR FILE...     (the files by their names in BUILD_DIR)
import {createHash} from "node:crypto";
import {readFileSync, statSync, writeFileSync} from "node:fs";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

const [dir, ...files] = process.argv.slice(2);
if (!dir || files.length === 0) {
  console.error("usage: node web/site.mjs BUILD_DIR FILE...");
  process.exit(2);
}
const source = dirname(fileURLToPath(import.meta.url));
const sizes = Object.fromEntries(["squadrun.wasm", "squadrun.data"].map((file) => [file, statSync(join(dir, file)).size]));
const sizesElement = /(<script type="application\/json" id="sizes">)[^<]*(<\/script>)/;
const page = readFileSync(join(dir, "index.html"), "utf8");
if (!sizesElement.test(page)) throw new Error(`${join(dir, "index.html")} has no element for the sizes`);
writeFileSync(join(dir, "index.html"), page.replace(sizesElement, `$1${JSON.stringify(sizes)}$2`));

const hash = createHash("sha256");
for (const file of [...files].sort()) {
  hash.update(file + "\0");
  hash.update(readFileSync(join(dir, file)));
}
const version = hash.digest("hex").slice(0, 16);
const template = readFileSync(join(source, "sw.js"), "utf8");
writeFileSync(join(dir, "sw.js"), template.replace("@VERSION@", version).replace("@FILES@", JSON.stringify(files)));
console.log(`site: page and service worker of build ${version}, ${files.length} files`);
