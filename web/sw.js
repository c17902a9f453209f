// Keeps the page's files for use without a network (over https or on
// localhost): served from the cache, refreshed from the server when it
// answers. A new version of the program gets a cache of its own.
'use strict';
const cacheName = 'varmolt-@PROJECT_VERSION@';
const pageFiles = ['./', 'index.html', 'page.css', 'page.js', 'varmolt.js', 'varmolt.wasm', 'start/files.txt'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(pageFiles);
    const names = (await (await cache.match('start/files.txt')).text()).split('\n').filter((n) => n);
    await cache.addAll(names.map((n) => 'start/' + encodeURIComponent(n)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(event.request, { ignoreSearch: true });
    const fresh = fetch(event.request).then((response) => {
      if (response.ok) cache.put(event.request, response.clone());
      return response;
    });
    if (kept) { fresh.catch(() => {}); return kept; }
    return fresh;
  })());
});
