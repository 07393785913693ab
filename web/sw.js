// Offline play: every file of the site in one cache named by the build, so a new build
// replaces the old one whole, never new code with old data. web/build.sh writes the name and
// the list, each file with the digest of its bytes (in the form of Subresource Integrity).
//
// Each file is fetched from the network at most once: the worker comes after the first visit
// has loaded everything, and takes each file from where the page left it, the browser's cache;
// a later build takes what it shares with the one before from that one's cache. A copy is used
// only when its bytes have this build's digest, so nothing of another build can slip in. The
// new cache is filled completely before its worker takes over, which happens on the next
// visit; a file that cannot be had discards it, and the old one stays in use.
const kCache = 'grotmere-@BUILD@';
const kFiles = ['@FILES@'];

async function digest(buffer) {
  const bytes = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return `sha256-${btoa(String.fromCharCode(...bytes))}`;
}

// This build's file from an older build's cache, when it has the same bytes there.
async function kept(path, integrity) {
  for (const name of await caches.keys()) {
    if (!name.startsWith('grotmere-') || name === kCache) continue;
    const response = await (await caches.open(name)).match(path);
    if (!response) continue;
    const body = await response.arrayBuffer();
    if ((await digest(body)) === integrity) return new Response(body, { headers: response.headers });
  }
  return null;
}

// A fetch the browser checks against the digest: from its cache if it holds these bytes (the
// page's requests are stored with credentials, the browser's own, such as the tab's icon,
// without), else from the network.
async function fetched(path, integrity) {
  for (const credentials of ['same-origin', 'omit']) {
    try {
      const response = await fetch(path, { cache: 'only-if-cached', mode: 'same-origin', credentials, integrity });
      if (response.ok) return response;
    } catch {
      // not there, or not these bytes
    }
  }
  const response = await fetch(path, { cache: 'reload', integrity });
  if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
  return response;
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(kFiles.map(async ([path, integrity]) =>
        (await kept(path, integrity)) || fetched(path, integrity)));
      // All or nothing: no file is stored unless every one of them came.
      const cache = await caches.open(kCache);
      await Promise.all(kFiles.map(([path], i) => cache.put(path, responses[i])));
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
    // The first visit's page too, so that what it asks for from now on (its tab's icon) comes
    // from here.
    await self.clients.claim();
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
