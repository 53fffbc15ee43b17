// The page as an installed app, before and around the game (BrowserPage.h
// lists the page's moments):
// - the service worker (sw.js) keeps this version for starts without the
//   network; a newer version found at a start takes over before the game
//   starts, or else at the next start, never during a run;
// - the screen stays awake while the player plays: from a touch until a
//   minute after the last one, while the page is in view (Screen Wake Lock);
// - a long touch, a double tap or a drag never selects, zooms or scrolls.
(function () {
  var status = document.getElementById('status');
  // How long a start waits for the server to say whether a newer version is
  // there, and then for that version to be downloaded; past it the kept
  // version starts, and the newer one takes over at the next start.
  var CheckMs = 3000, DownloadMs = 8000;

  // Once the loading screen is on the screen: the script, and the wasm it
  // asks for next, download side by side. (The data file comes last, once
  // the script runs: asked for here, on a slow link it would slow the
  // script and the wasm, whose compiling waits for them.)
  function startGame() {
    requestAnimationFrame(function () {
      setTimeout(function () {
        var wasm = document.createElement('link');
        wasm.rel = 'preload';
        wasm.as = 'fetch';
        wasm.crossOrigin = 'anonymous';
        wasm.href = 'updraft.wasm';
        document.head.appendChild(wasm);
        var script = document.createElement('script');
        script.src = 'updraft.js';
        script.async = true;
        document.body.appendChild(script);
      }, 0);
    });
  }

  // What the page's tests read.
  var app = window.updraftApp = {version: '', awake: false};

  function versionOf(worker) {
    if (!worker) return Promise.resolve('');
    return new Promise(function (resolve) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function (e) { resolve(String(e.data)); };
      worker.postMessage('version', [channel.port2]);
      setTimeout(function () { resolve(''); }, 2000);
    });
  }

  // A worker's end state: 'installed' (ready to take over) or 'redundant' (failed).
  function installed(worker, ms) {
    return new Promise(function (resolve) {
      if (worker.state !== 'installing') return resolve(worker.state !== 'redundant');
      var timer = setTimeout(function () { resolve(false); }, ms);
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installing') return;
        clearTimeout(timer);
        resolve(worker.state !== 'redundant');
      });
    });
  }

  function withTimeout(promise, ms) {
    return Promise.race([promise, new Promise(function (resolve) { setTimeout(resolve, ms); })]);
  }

  // Asks the waiting version to take over this page before its game starts;
  // true when it does (the page then loads again, as that version).
  function takeOver(worker) {
    return new Promise(function (resolve) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function (e) { resolve(e.data === 'taking-over'); };
      worker.postMessage('take-over', [channel.port2]);
      setTimeout(function () { resolve(false); }, 3000);
    }).then(function (taking) {
      if (!taking) return false;
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      return true;
    });
  }

  // Once the first frame is drawn (or the game stopped), for a first visit's
  // worker: asked for sooner, its copies of the files would download beside
  // the page's own and halve their speed on a slow link; by then the
  // browser's cache has them, and the server answers "not modified".
  function afterFirstFrame(then) {
    var told = Module.onGameState;
    Module.onGameState = function (state, detail) {
      if (told) told(state, detail);
      if (state === 'started' || !then) return;
      then();
      then = null;
    };
  }

  function start() {
    if (!('serviceWorker' in navigator)) return startGame();
    // The first visit: the game starts at once, and the worker keeps this
    // version once the page has downloaded it.
    var first = !navigator.serviceWorker.controller;
    if (first) {
      startGame();
      return afterFirstFrame(register);
    }
    register();
  }

  function register() {
    var first = !navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then(function (reg) {
      if (first) return false;
      return withTimeout(reg.update().catch(function () {}), CheckMs).then(function () {
        var next = reg.waiting || reg.installing;
        if (!next) return false;
        if (next.state === 'installing') status.textContent = 'Updating…';
        return installed(next, DownloadMs).then(function (ok) { return ok && reg.waiting ? takeOver(reg.waiting) : false; });
      });
    }).then(function (reloading) {
      navigator.serviceWorker.ready.then(function (reg) { return versionOf(reg.active); }).then(function (v) { app.version = v; });
      if (!reloading && !first) startGame();
    }, function (e) {
      console.warn('updraft: no service worker, so no start without the network (' + e + ')');
      if (!first) startGame();
    });
  }

  // The screen stays awake while the player plays.
  var AwakeMs = 60000;
  var lock = null, lastTouch = -Infinity, asking = false;
  function wanted() { return document.visibilityState === 'visible' && performance.now() - lastTouch < AwakeMs; }
  function holdAwake() {
    if (lock || asking || !navigator.wakeLock || !wanted()) return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (l) {
      asking = false;
      lock = l;
      app.awake = true;
      l.addEventListener('release', function () { lock = null; app.awake = false; });
      if (!wanted()) l.release();
    }, function () { asking = false; });
  }
  setInterval(function () { if (lock && !wanted()) lock.release(); }, 5000);
  // The browser lets the lock go when the page is hidden.
  document.addEventListener('visibilitychange', holdAwake);

  function touched() {
    lastTouch = performance.now();
    holdAwake();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (kind) {
    document.addEventListener(kind, touched, {capture: true, passive: true});
  });
  // No long-press menu or selection anywhere on the page; the style sheet
  // (touch-action, overscroll-behavior) keeps zoom, scrolling and pull to
  // refresh away.
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('selectstart', function (e) { e.preventDefault(); });

  start();
})();
