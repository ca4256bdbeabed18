// The service worker: the whole site is cached on the first visit, so that the page loads and
// plays with no network. Each build has a cache of its own (the version is a hash of the site's
// files). A new build's worker caches it whole, then waits for the player's word (the page
// offers it) or for the next start, and only then takes over and drops the old caches; until
// then every file comes from the old build's cache, so no page mixes files of two builds.
'use strict';
const kVersion = '@VERSION@';
const kFiles = [@FILES@];
// Two copies of the game on one server (in two folders) keep their caches apart.
const kPrefix = 'marvolantica ' + self.registration.scope + ' ';
const kCache = kPrefix + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Each file says which build it is (as a Server-Timing entry, which the page can read), so
    // that a page can tell that all it runs is of one build.
    await Promise.all(kFiles.map(async (file) => {
      const response = await fetch(new Request(file, { cache: 'reload' }));
      if (!response.ok) throw new Error(file + ': ' + response.status);
      const headers = new Headers(response.headers);
      headers.set('Server-Timing', 'build;desc="' + kVersion + '"');
      await cache.put(file, new Response(await response.blob(), { status: response.status, statusText: response.statusText, headers }));
    }));
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version') event.ports[0]?.postMessage(kVersion);
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const old = (await caches.keys()).filter((name) => name.startsWith(kPrefix) && name !== kCache);
    // The first visit's page too, so that it plays on offline; later pages come to a new build
    // by themselves.
    if (old.length === 0) await self.clients.claim();
    // Not waited for: the pages waiting on this worker load at once. A removal cut short is done
    // again by the next build.
    Promise.all(old.map((name) => caches.delete(name))).catch(() => {});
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
