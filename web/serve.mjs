// Serves the web build (build/web) over HTTP, gzipped where the browser takes it.
//   node web/serve.mjs [--host 127.0.0.1] [--port 8080] [--dir build/web]
// Port 0 picks a free one. Prints "serving http://HOST:PORT/" once it listens (with host
// 0.0.0.0 also the machine's network addresses, for a phone on the same network), and says
// which addresses can install the app: a browser runs the service worker, and so offers to
// install, only on a secure origin, which over plain HTTP means this machine's own loopback
// addresses (a phone reaches them through "adb reverse"). The browser tests start the same
// server in their own process through serve().
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {networkInterfaces} from "node:os";
import {extname, join, normalize, resolve, sep} from "node:path";
import {fileURLToPath} from "node:url";
import {parseArgs} from "node:util";
import {gzipSync} from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// True for an address a browser takes as a secure origin over plain HTTP.
export function installable(host) {
  return host === "localhost" || host === "::1" || /^127\./.test(host);
}

const zips = new Map();
async function zipped(path, bytes) {
  const {size, mtimeMs} = await stat(path);
  const kept = zips.get(path);
  if (kept && kept.size === size && kept.mtimeMs === mtimeMs && kept.length === bytes.length) return kept.gzip;
  const gzip = gzipSync(bytes);
  zips.set(path, {size, mtimeMs, length: bytes.length, gzip});
  return gzip;
}

// Resolves to the listening server and its address. `isolated` makes the pages it serves
// cross-origin isolated, which gives them timers fine enough to time single calls
// (performance.now() to 5 µs rather than 100 µs); the game needs nothing of it.
export function serve({host = "127.0.0.1", port = 0, dir, isolated = false}) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, "http://localhost");
    const relative = normalize(decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname));
    const path = join(root, relative);
    if (!path.startsWith(root + sep) || !(extname(path) in types)) {
      response.writeHead(404).end();
      return;
    }
    try {
      // Read on every request, so a rebuild shows on the next reload; the gzipped copy is kept
      // while the file's size and time stay (zipping the 3.5 MB program took a good part of the
      // page's start).
      const bytes = await readFile(path);
      const headers = {"Content-Type": types[extname(path)], "Cache-Control": "no-cache"};
      if (isolated) Object.assign(headers, {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"});
      if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
        const gzip = await zipped(path, bytes);
        response.writeHead(200, {...headers, "Content-Encoding": "gzip", "Content-Length": gzip.length});
        response.end(gzip);
      } else {
        response.writeHead(200, {...headers, "Content-Length": bytes.length});
        response.end(bytes);
      }
    } catch {
      response.writeHead(404).end();
    }
  });

  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, host, () => {
      const {address, port: bound} = server.address();
      done({server, url: `http://${address.includes(":") ? `[${address}]` : address}:${bound}/`});
    });
  });
}

if (fileURLToPath(import.meta.url) === resolve(process.argv[1])) {
  const {values} = parseArgs({
    options: {
      host: {type: "string", default: "127.0.0.1"},
      port: {type: "string", default: "8080"},
      dir: {type: "string", default: "build/web"},
    },
  });
  const {url, server} = await serve({host: values.host, port: Number(values.port), dir: values.dir});
  const port = server.address().port;
  const everywhere = values.host === "0.0.0.0";
  console.log(`serving ${url}`);
  const local = everywhere || installable(values.host);
  if (local) console.log(`  installs as an app and plays offline: http://localhost:${port}/ (also from a phone on USB after "adb reverse tcp:${port} tcp:${port}")`);
  // On every address: say which ones a phone on the same network can open.
  if (everywhere) {
    for (const address of Object.values(networkInterfaces()).flat()) {
      if (address.family === "IPv4" && !address.internal) {
        console.log(`  on the network: http://${address.address}:${port}/ (plays; no install or offline play over plain HTTP)`);
      }
    }
  } else if (!local) {
    console.log(`  plays; no install or offline play: a browser allows them only on https or localhost`);
  }
}
