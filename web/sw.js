// The service worker of the tutorial's site: it keeps every file of one build
// in a cache named after the build's version and answers from there, so the
// tutorial starts without a network after the first visit. A new build takes
// over at once; the previous build's cache stays, so a page still running that
// build finds its modules at the next hand-over; older caches go.
const VERSION = "@VERSION@";
const CACHE = `vesk-${VERSION}`;
const FILES = [
  "./", "page.js", "keys.js", "screen_text.js", "scorm.js", "resume.js", "page.css", "manifest.webmanifest",
  "icon-128.png", "icon-256.png", "icon-512.png",
  `vesktut.js?v=${VERSION}`, `vesktut.wasm?v=${VERSION}`, `vesksup.js?v=${VERSION}`, `vesksup.wasm?v=${VERSION}`,
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => {
        // In the order they were made: this build's last, the previous one before it.
        const older = names.filter((name) => name.startsWith("vesk-") && name !== CACHE).slice(0, -1);
        return Promise.all(older.map((name) => caches.delete(name)));
      })
      .then(() => self.clients.claim()),
  );
});

// This build's files first; a previous build's module (its own ?v=) from its cache.
async function cached(request) {
  const own = await caches.open(CACHE);
  // The page itself for every navigation (its query only tells the page what to do).
  if (request.mode === "navigate") return own.match("./");
  return (await own.match(request)) || caches.match(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(cached(request).then((response) => response || fetch(request)));
});
