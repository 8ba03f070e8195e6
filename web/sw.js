// The game's service worker: keeps every file of one build in one cache named after the
// build's content, so after the first visit the game starts with no network. web/site.mjs
// writes the build's version and files below.
//
// A new build's worker fills its own cache while the old one serves the open game; it takes
// over once no window of the old build is left (the next start of the game) and then drops
// every older cache. A game therefore never mixes files of two builds.
"use strict";
const Version = "@VERSION@";
const Files = @FILES@;
const CacheName = "squadrun-" + Version;
const Prefix = "squadrun-";

const fileUrl = (file) => new URL(file, self.registration.scope).href;
const cached = new Set(Files.map(fileUrl));

self.addEventListener("install", (event) => {
  // "reload": each file from the server, not from the browser's HTTP cache of another build.
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files.map((file) => new Request(file, {cache: "reload"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
      Promise.all(names.filter((name) => name.startsWith(Prefix) && name !== CacheName).map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  // The page at the scope's root, with or without "index.html" and whatever its query
  // ("?autoplay"), is the one page.
  const key = request.mode === "navigate" && url.href === self.registration.scope ? fileUrl("index.html") : url.href;
  if (!cached.has(key)) return;
  event.respondWith(caches.open(CacheName).then((cache) => cache.match(key)).then((hit) => hit || fetch(request)));
});
