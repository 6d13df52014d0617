// The service worker of the tutorial's site: it keeps every file of one build
// in a cache named after the build's version, so the tutorial starts without a
// network after the first visit. The page itself and the few files beside it
// (manifest, icons) come from the network while there is one (a new build shows at
// the next load) and from the cache when there is none or it is slow; the build's
// own folder (v/<version>/), which never changes, from the cache first, so an
// offline start waits for the network once, for the page. A new build takes over at
// once and tells the open pages, which offer a reload; the previous build's cache
// stays, so a page still running that build finds its own files at the next
// hand-over; older caches go.
const VERSION = "@VERSION@";
const CACHE = `vesk-${VERSION}`;
const BUILD = [
  "page.js", "keys.js", "screen_text.js", "program_runner.js", "program_worker.js", "scorm.js", "resume.js", "page.css",
  "vesktut.js", "vesktut.wasm", "vesksup.js", "vesksup.wasm",
];
const FILES = ["./", "manifest.webmanifest", "icon-128.png", "icon-256.png", "icon-512.png", ...BUILD.map((name) => `v/${VERSION}/${name}`)];
// How long a slow network may keep the page waiting before the kept copy is used.
const NETWORK_WAIT_MS = 2000;
// The path of a build's own folder.
const BUILD_FOLDER = /\/v\/[0-9a-f]{12}\//;

self.addEventListener("install", (event) => {
  // Asked of the server again, never taken from the HTTP cache of an older build.
  const requests = FILES.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

async function takeOver() {
  const names = await caches.keys();
  // In the order they were made: this build's last, the previous one before it.
  const older = names.filter((name) => name.startsWith("vesk-") && name !== CACHE).slice(0, -1);
  await Promise.all(older.map((name) => caches.delete(name)));
  await self.clients.claim();
  for (const client of await self.clients.matchAll({ type: "window" })) client.postMessage({ version: VERSION });
}

self.addEventListener("activate", (event) => event.waitUntil(takeOver()));

// This build's copy; a previous build's file (in its own folder) from its cache.
async function kept(request) {
  const own = await caches.open(CACHE);
  // The page itself for every navigation (its query only tells the page what to do).
  if (request.mode === "navigate") return own.match("./");
  return (await own.match(request)) || caches.match(request);
}

// The server's answer (asked again, whatever the HTTP cache holds), or nothing
// when the network fails or is too slow.
function network(request) {
  return new Promise((done) => {
    const timer = setTimeout(done, NETWORK_WAIT_MS, undefined);
    fetch(request, { cache: "no-cache" })
      .then(done, () => done(undefined))
      .finally(() => clearTimeout(timer));
  });
}

async function answer(request) {
  if (BUILD_FOLDER.test(new URL(request.url).pathname)) return (await kept(request)) || fetch(request);
  return (await network(request)) || (await kept(request)) || Response.error();
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
