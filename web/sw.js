// Keeps every file of the page so that it starts and plays with no network after its first visit.
// The build names the cache after a hash of the files: a new build is fetched once, then the old cache goes.
'use strict';
const VERSION = '@CACHE_VERSION@';
const CACHE = 'furrun-' + VERSION;
// The module's files carry the build's version in their address, so a copy in the HTTP cache is always
// this build's own: the first visit downloads each of them once (the page registers this worker after
// they arrived). The small page files are asked for again.
const FILES = ['./', 'index.html', 'shell.js', 'manifest.webmanifest', 'icon.svg'];
const VERSIONED = ['furrun.js', 'furrun.wasm', 'furrun.data'].map((f) => `${f}?v=${VERSION}`);

self.addEventListener('install', (event) => {
  const requests = [...FILES.map((f) => new Request(f, {cache: 'no-cache'})),
    ...VERSIONED.map((f) => new Request(f, {cache: 'force-cache'}))];
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('furrun-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Cache first: the files of one build never change. The page's own query (?autoplay=...) is not part of
// its address; the module's files are looked up with theirs.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const versioned = new URL(event.request.url).searchParams.has('v');
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: !versioned}).then((hit) => hit || fetch(event.request))));
});
