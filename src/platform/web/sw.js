// The page's service worker: it keeps one version of the game (the page, its
// script, the wasm, the data file with the assets and the font, the icons)
// in a cache named after that version, and serves it without the network.
// tools/pack_page.mjs writes the version and the list of files below.
//
// A new version on the server installs beside the old one and waits. It takes
// over when no page of the old one is open, or when the one open page asks
// before its game has started (app.js, at the page's start); then the old
// caches go. A running game is never switched. The save lives in IndexedDB,
// which this worker never touches.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'updraft-';
const CACHE = PREFIX + VERSION;

// Each file is asked of the server again, which answers "not modified" for
// what the browser's own cache has from this very load, so a first visit
// downloads the game once.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'})))));
});

// What an older version kept besides its own files (an input script) stays
// kept; then the older caches go.
self.addEventListener('activate', (event) => {
  const own = (request) => FILES.includes(new URL(request.url).pathname.slice(new URL(self.registration.scope).pathname.length));
  event.waitUntil(Promise.all([caches.open(CACHE), caches.keys()]).then(([cache, names]) => {
    const old = names.filter((n) => n.startsWith(PREFIX) && n !== CACHE);
    return Promise.all(old.map((name) => caches.open(name).then((oldCache) => oldCache.keys().then((requests) =>
      Promise.all(requests.filter((r) => !own(r)).map((r) => cache.match(r).then((have) =>
        have || oldCache.match(r).then((answer) => answer && cache.put(r, answer)))))))))
      .then(() => Promise.all(old.map((name) => caches.delete(name))));
  }).then(() => self.clients.claim()));
});

// A page asks the version, and a page about to start its game asks the
// waiting version to take over, which it does only when that page is the
// only one open.
self.addEventListener('message', (event) => {
  const reply = event.ports[0];
  if (!reply) return;
  if (event.data === 'version') reply.postMessage(VERSION);
  if (event.data !== 'take-over') return;
  event.waitUntil(self.clients.matchAll({type: 'window'}).then((pages) => {
    const alone = pages.length <= 1;
    if (alone) self.skipWaiting();
    reply.postMessage(alone ? 'taking-over' : 'busy');
  }));
});

// The version's own files come from its cache, the page whatever its address
// asks (?seed=7&input=...). Anything else of this site comes from the network
// and is kept for a start without it, an input script among them.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope).pathname;
  const name = url.pathname.startsWith(scope) ? url.pathname.slice(scope.length) : null;
  const own = request.mode === 'navigate' && name === '' ? 'index.html' : FILES.includes(name) ? name : null;
  event.respondWith(caches.open(CACHE).then((cache) => {
    if (own) return cache.match(own, {ignoreVary: true}).then((kept) => kept || fetch(request));
    return fetch(request).then((answer) => {
      if (answer.status === 200 && answer.type === 'basic' && request.cache !== 'no-store') cache.put(request, answer.clone());
      return answer;
    }, (error) => cache.match(request, {ignoreVary: true}).then((kept) => kept || Promise.reject(error)));
  }));
});
