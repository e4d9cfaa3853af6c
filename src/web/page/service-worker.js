// Keeps the page's files so that it starts without a network after its first visit. The build
// writes the version: a digest of the files, so that a new build replaces the kept ones. Until
// it does, the kept files are served, and the new ones are fetched and kept for the next start.
'use strict';

const kVersion = '@PAGE_VERSION@';
const kCache = 'emecalc-' + kVersion;
const kFiles = ['./', 'index.html', 'emecalc.css', 'page.js', 'moon.js', 'emecalc.js',
  'emecalc.wasm', 'icon.svg', 'manifest.webmanifest', 'LICENSE.txt'];

// The files as the server has them now: the script and the .wasm kept together must be those of
// one build. Each is checked with the server ("no-cache"), so that a file the page has just
// fetched comes from the browser's HTTP cache when the server says it is unchanged (a first visit
// downloads the program once, not twice), and from the server when it is not.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('emecalc-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache; anything else of the page's folder (the README) from
// the network, kept once fetched.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((kept) => kept || fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    }))));
});
