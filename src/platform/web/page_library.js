// The page's side of BrowserPage (BrowserPage.h says when each is called).
mergeInto(LibraryManager.library, {
  updraft_page_state: function (state, detail) {
    var s = UTF8ToString(state), d = UTF8ToString(detail);
    Module['gameState'] = s;
    Module['gameStateDetail'] = d;
    console.log('updraft: ' + s + (d ? ': ' + d : ''));
    if (Module['onGameState']) Module['onGameState'](s, d);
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
  updraft_start_audio_on_gesture__deps: ['$AL'],
  updraft_start_audio_on_gesture: function () {
    var kinds = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
    // "running" once every sound context plays; for the page's tests.
    Module['audioState'] = function () {
      var state = 'none';
      for (var id in AL.contexts) {
        var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ac) state = ac.state === 'running' && state !== 'suspended' ? 'running' : ac.state;
      }
      return state;
    };
    function start() {
      var waiting = false;
      for (var id in AL.contexts) {
        var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ac && ac.state !== 'running') {
          waiting = true;
          ac.resume();
        }
      }
      if (!waiting) kinds.forEach(function (k) { document.removeEventListener(k, start, true); });
    }
    kinds.forEach(function (k) { document.addEventListener(k, start, true); });
  },
});
