// The service worker: the whole site is cached on the first visit, so that the page loads and
// plays with no network. Each build has a cache of its own (the version is a hash of the site's
// files); a new build's worker takes over at once and drops the caches of the old ones.
'use strict';
const kVersion = '@VERSION@';
const kFiles = [@FILES@];
// Two copies of the game on one server (in two folders) keep their caches apart.
const kPrefix = 'marvolantica ' + self.registration.scope + ' ';
const kCache = kPrefix + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The site from the cache, anything else (a script a test runs) from the network. A page opened
// with a query (?fps=48) is still the cached page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    return hit || fetch(request);
  })());
});
