// The page's service worker: at install it keeps every file the game needs, under a cache named by the
// version, so that the first start without a network works; it answers from that cache only, so one
// page never mixes files of two versions. A new version installs beside the old one and takes over at
// the next launch (when no page of the old one is open); then the old caches go.
'use strict';
const VERSION = "dev";
const FILES = [];
const CACHE = 'dustopolis-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('dustopolis-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Every address of the page (its settings ride in the query) is the one page of this version.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'version') event.source.postMessage({ version: VERSION });
});
