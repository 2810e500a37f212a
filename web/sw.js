// Keeps every file of the page so that it starts and plays with no network after its first visit.
// The build names the cache after a hash of the files: a new build is fetched once, then the old cache goes.
'use strict';
const CACHE = 'furrun-@CACHE_VERSION@';
const FILES = ['./', 'index.html', 'shell.js', 'furrun.js', 'furrun.wasm', 'furrun.data', 'manifest.webmanifest',
  'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('furrun-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Cache first: the files of one build never change. The page's query (?autoplay=...) is not part of it.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
