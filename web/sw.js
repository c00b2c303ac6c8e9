// The site's service worker.  It does two things:
//
// - on a static host that cannot send headers, it adds the two that make
//   the site cross-origin isolated (the programs' threads need it) to
//   every response of the site; play.js registers it and reloads once, so
//   the page comes through it;
// - it keeps the site's files, so after a first visit the index and every
//   program open offline.  The build writes the list of files below and a
//   version made from their contents (web/offline.mjs): the cache is named
//   after it, so a new build's worker fills a new cache and drops the old.
'use strict';

const kSite = {version: 'unbuilt', files: []};  // written by the build
const kCache = `site-${kSite.version}`;
const kFiles = new Set(kSite.files.map((file) => new URL(file, self.registration.scope).href));

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith('site-') && name !== kCache) await caches.delete(name);
  }
  await self.clients.claim();
})()));

// A page asks for the whole site once its program has drawn its first
// screen.
self.addEventListener('message', (event) => {
  if (event.data !== 'cache-site') return;
  event.waitUntil(cacheSite().then(() => event.source?.postMessage('site-cached')));
});

async function cacheSite() {
  const cache = await caches.open(kCache);
  const have = new Set((await cache.keys()).map((request) => request.url));
  const wanted = [...kFiles].filter((url) => !have.has(url));
  // A few at a time, so the page's own requests still get through.
  const next = async () => {
    for (let url = wanted.pop(); url !== undefined; url = wanted.pop()) {
      const response = await fetch(url, {cache: 'no-cache', credentials: 'same-origin'});
      if (response.ok) await cache.put(url, response);
    }
  };
  await Promise.all([next(), next(), next(), next()]);
}

// The file a request of the site stands for: the address without its
// query (play.html?p=NAME is play.html), a folder its index.html.
function fileOf(url) {
  const file = new URL(url);
  file.search = '';
  file.hash = '';
  if (file.pathname.endsWith('/')) file.pathname += 'index.html';
  return file.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  event.respondWith(answer(request));
});

async function answer(request) {
  const file = fileOf(request.url);
  const cache = await caches.open(kCache);
  let response = await cache.match(file);
  if (!response) {
    try {
      response = await fromNetwork(request);
    } catch (e) {
      // Offline, and a file the site does not have.
      return Response.error();
    }
    if (response.status === 200 && kFiles.has(file)) await cache.put(file, response.clone());
  }
  return isolated(response);
}

// The browser's own cache is asked to revalidate, so a new build's files
// never come from it.  A page that revalidates its own copy sends
// If-Modified-Since, and a 304 is no answer for the page (WebKit does this
// for a worker's script): the file is asked for again, whole.
async function fromNetwork(request) {
  const response = await fetch(request, {cache: 'no-cache'});
  if (response.status !== 304) return response;
  return fetch(request.url, {cache: 'no-store', credentials: 'same-origin'});
}

function isolated(response) {
  if (response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, {
    status: response.status,
    statusText: response.statusText,
    headers,
  });
}
