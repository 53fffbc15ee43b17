// The page's side of BrowserPage (BrowserPage.h says when each is called).
mergeInto(LibraryManager.library, {
  updraft_page_state: function (state, detail) {
    var s = UTF8ToString(state), d = UTF8ToString(detail);
    Module['gameState'] = s;
    Module['gameStateDetail'] = d;
    console.log('updraft: ' + s + (d ? ': ' + d : ''));
    if (Module['onGameState']) Module['onGameState'](s, d);
  },

  // The page's env(safe-area-inset-*), read from a hidden element padded by
  // them: again as soon as the page's size changes (a turn of the phone), and
  // twice a second for a browser that changes them alone.
  $updraftSafeArea: {probe: null, dirty: true, at: 0, sides: [0, 0, 0, 0]},
  updraft_safe_area__deps: ['$updraftSafeArea'],
  updraft_safe_area: function (out) {
    var sa = updraftSafeArea;
    if (!sa.probe) {
      sa.probe = document.createElement('div');
      sa.probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(sa.probe);
      var again = function () { sa.dirty = true; };
      window.addEventListener('resize', again);
      window.addEventListener('orientationchange', again);
    }
    var now = performance.now();
    if (sa.dirty || now - sa.at > 500) {
      sa.at = now;
      var cs = getComputedStyle(sa.probe);
      sa.sides = [cs.paddingLeft, cs.paddingTop, cs.paddingRight, cs.paddingBottom].map(function (v) { return parseFloat(v) || 0; });
      sa.dirty = false;
      Module['safeArea'] = {left: sa.sides[0], top: sa.sides[1], right: sa.sides[2], bottom: sa.sides[3]};
    }
    for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = sa.sides[i];
  },

  // One copy into IndexedDB at a time; a save during a copy asks for one more.
  $updraftStorage: {busy: false, again: false, copies: 0, failures: 0},
  updraft_sync_storage__deps: ['$updraftStorage'],
  updraft_sync_storage: function () {
    var st = updraftStorage;
    if (!Module['storageMounted']) return;
    if (st.busy) { st.again = true; return; }
    st.busy = true;
    FS.syncfs(false, function done(err) {
      if (err) {
        st.failures++;
        console.error('updraft: the save could not be copied into the browser\'s storage: ' + err);
      } else {
        st.copies++;
      }
      if (st.again) {
        st.again = false;
        FS.syncfs(false, done);
        return;
      }
      st.busy = false;
      Module['storageSynced'] = st.copies;
      Module['storageFailures'] = st.failures;
    });
  },

  // Browsers start audio only inside a touch's end, a click or a key press,
  // not at a touch's start (which is all Emscripten's OpenAL listens to).
  // A hidden page goes silent (the wind would blow on over the home screen)
  // and sounds again when shown; a browser that wants a touch for that
  // (Safari after a call) gets it from the next one.
  updraft_start_audio_on_gesture__deps: ['$AL'],
  updraft_start_audio_on_gesture: function () {
    var kinds = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
    function contexts() {
      var list = [];
      for (var id in AL.contexts) {
        var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ac) list.push(ac);
      }
      return list;
    }
    // "running" once every sound context plays; for the page's tests.
    Module['audioState'] = function () {
      var state = 'none';
      contexts().forEach(function (ac) { state = ac.state === 'running' && state !== 'suspended' ? 'running' : ac.state; });
      return state;
    };
    var armed = false;
    function arm(on) {
      if (armed === on) return;
      armed = on;
      kinds.forEach(function (k) { (on ? document.addEventListener : document.removeEventListener).call(document, k, start, true); });
    }
    function start() {
      if (document.visibilityState !== 'visible') return;
      var waiting = false;
      contexts().forEach(function (ac) {
        if (ac.state === 'running') return;
        waiting = true;
        ac.resume().catch(function () {});
      });
      if (!waiting) arm(false);
    }
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') {
        arm(true);
        start();
      } else {
        contexts().forEach(function (ac) { if (ac.state === 'running') ac.suspend(); });
      }
    });
    arm(true);
  },

  updraft_max_pixel_ratio: function (otherwise) {
    var n = Number(Module['maxPixelRatio']);
    return n >= 1 ? n : otherwise;
  },

  // RumbleHaptics.web.cpp: only after the player has touched the page, as
  // browsers refuse (and complain) before; the count is for the page's tests.
  updraft_vibrate: function (ms) {
    if (!navigator.vibrate || (navigator.userActivation && !navigator.userActivation.hasBeenActive)) return;
    if (navigator.vibrate(ms)) Module['vibrations'] = (Module['vibrations'] || 0) + 1;
  },

  // A request for HttpFetch.web.cpp: no cookies, no cache, no redirect; cut
  // off past maxBytes or after timeoutMs. The answer goes to updraft_fetch_done.
  updraft_fetch: function (url, method, body, contentType, timeoutMs, maxBytes, fetcher, id) {
    var address = UTF8ToString(url);
    var options = {method: UTF8ToString(method), redirect: 'error', cache: 'no-store', credentials: 'omit'};
    if (options.method === 'POST') {
      options.body = UTF8ToString(body);
      options.headers = {'Content-Type': UTF8ToString(contentType)};
    }
    var abort = new AbortController();
    var timedOut = false;
    var timer = setTimeout(function () { timedOut = true; abort.abort(); }, timeoutMs);
    function finish(status, bytes, error) {
      clearTimeout(timer);
      var body = 0, err = 0, length = bytes ? bytes.length : 0;
      if (length) {
        body = _malloc(length);
        HEAPU8.set(bytes, body);
      }
      if (error) {
        var size = lengthBytesUTF8(error) + 1;
        err = _malloc(size);
        stringToUTF8(error, err, size);
      }
      _updraft_fetch_done(fetcher, id, status, body, length, err);
      if (body) _free(body);
      if (err) _free(err);
    }
    options.signal = abort.signal;
    fetch(address, options).then(function (r) {
      var reader = r.body.getReader(), parts = [], total = 0;
      function next() {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            var all = new Uint8Array(total), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            finish(r.status, all, null);
            return;
          }
          total += chunk.value.length;
          if (total > maxBytes) {
            abort.abort();
            finish(r.status, null, 'the answer is longer than ' + maxBytes + ' bytes');
            return;
          }
          parts.push(chunk.value);
          return next();
        });
      }
      return next();
    }).catch(function (e) {
      if (abort.signal.aborted && !timedOut) return;  // cut off above, already answered
      finish(0, null, timedOut ? 'no answer within ' + timeoutMs + ' ms' : 'no answer: ' + e.message);
    });
  },
  updraft_fetch__deps: ['malloc', 'free'],
});
