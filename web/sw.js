// Keeps the game's files so it starts and plays with no network. scripts/web writes the
// build's hash into the cache name, so a new build replaces the old files at once.
const CACHE = 'heartspell-__HS_BUILD__';
const FILES = ['./', 'index.html', 'heartspell.js', 'heartspell.wasm', 'heartspell.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png', '__HS_MUSIC__'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('heartspell-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Our own files from the cache first; what else comes from the network (the full font,
// once a player needed it) is kept too.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(e.request).then((r) => { if (r.ok) c.put(e.request, r.clone()); return r; }))));
});
