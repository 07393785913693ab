// Offline play: every file of the site in one cache named by the build (web/build.sh writes
// the name and the list), so a new build replaces the old one whole, never new code with old
// data. The new cache is filled completely before its worker takes over, which happens on the
// next visit; a failed fetch discards it and the old one stays in use.
const kCache = 'grotmere-@BUILD@';
const kFiles = ['@FILES@'];

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    try {
      // All or nothing: addAll stores no file unless every one of them came.
      await (await caches.open(kCache)).addAll(kFiles);
    } catch (error) {
      await caches.delete(kCache);
      throw error;
    }
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('grotmere-') && name !== kCache) await caches.delete(name);
    }
  })());
});

// The site's own files from this build's cache; anything else (or anything missing) from the
// network as usual.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    return (await cache.match(request, { ignoreSearch: true })) || fetch(request);
  })());
});
