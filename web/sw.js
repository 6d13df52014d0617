// The service worker of the tutorial's site: it keeps every file of one build
// in a cache named after the build's version, answers from there (so the
// tutorial starts without a network after the first visit), and drops the
// caches of older builds once a new one has taken over.
const VERSION = "@VERSION@";
const CACHE = `vesk-${VERSION}`;
const FILES = [
  "./", "page.js", "keys.js", "screen_text.js", "page.css", "manifest.webmanifest",
  "icon-128.png", "icon-256.png", "icon-512.png",
  `vesktut.js?v=${VERSION}`, `vesktut.wasm?v=${VERSION}`, `vesksup.js?v=${VERSION}`, `vesksup.wasm?v=${VERSION}`,
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("vesk-") && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The page itself for every navigation (its query only tells the page what to do).
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const cached = request.mode === "navigate" ? caches.match("./") : caches.match(request);
  event.respondWith(cached.then((response) => response || fetch(request)));
});
