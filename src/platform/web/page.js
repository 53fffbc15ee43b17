// Runs before the game's main (Emscripten's --pre-js): the command line from
// the page's address, the save folder on IndexedDB, an input script fetched
// from beside the page, a replay carried in the address itself
// (?replay=<base64url of the replay>). BrowserPage.h lists the page's moments.
(function () {
  // The browser takes tens of milliseconds to open a sound context, which
  // the game's main would wait for; opened here, while the wasm compiles and
  // the data file downloads, it is ready when OpenAL asks. (Not so a WebGL
  // context: opening one waits for the GPU process to start, and the
  // downloads' bytes reach the page through the very thread that would wait.)
  var Sound = window.AudioContext || window.webkitAudioContext;
  if (Sound) {
    var opened = null;
    try { opened = new Sound(); } catch (e) {}
    // OpenAL makes its context with `new AudioContext()`: the first one made
    // without options is this one.
    if (opened) {
      window.AudioContext = function (options) {
        if (opened && options === undefined) {
          var ctx = opened;
          opened = null;
          window.AudioContext = Sound;
          return ctx;
        }
        return options === undefined ? new Sound() : new Sound(options);
      };
    }
  }

  // The address's options that reach the game; the rest of the command line
  // (folders, the developer build) is not a page's to set.
  var withValue = ['seed', 'dt', 'seconds', 'frames', 'level', 'stage', 'report', 'input', 'max-fps', 'replay', 'save-replay'];
  var params = new URLSearchParams(location.search);
  var args = [];
  var inputUrl = null;
  var replay = null;
  withValue.forEach(function (name) {
    if (!params.has(name)) return;
    var value = params.get(name);
    if ((name === 'report' || name === 'save-replay') && value !== '-') return;  // only to the console
    if (name === 'replay') {
      // A replay is at most 64 KB; the game checks what it holds, and says so if it is not one.
      replay = '';
      try {
        if (value.length > 90000) console.error('updraft: the address\'s replay is longer than a replay can be');
        else replay = atob(value.replace(/-/g, '+').replace(/_/g, '/'));
      } catch (e) {
        console.error('updraft: the address\'s replay is not base64url: ' + e);
      }
      value = '/replay.txt';
    }
    if (name === 'input') {
      // Only a script served beside the page.
      var url = new URL(value, location.href);
      if (url.origin !== location.origin) return;
      inputUrl = url.href;
      value = '/input.txt';
    }
    args.push('--' + name, value);
  });
  Module['arguments'] = args;
  // The page's own: the most canvas pixels to a CSS pixel, for measuring (BrowserPage.h).
  if (params.has('pixelratio')) Module['maxPixelRatio'] = Number(params.get('pixelratio'));

  // What the game prints; a report is read back from here.
  Module['stdoutLines'] = [];
  Module['print'] = function (text) {
    Module['stdoutLines'].push(text);
    console.log(text);
  };
  Module['stderrLines'] = [];
  Module['printErr'] = function (text) {
    Module['stderrLines'].push(text);
    console.warn(text);
  };

  // main returns once the page's loop is set up; if it returned before, the
  // game did not start and said why on stderr.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    if (Module['gameState']) return;
    Module['gameState'] = 'stopped';
    Module['gameStateDetail'] = Module['stderrLines'].join('\n') || 'the game did not start';
    if (Module['onGameState']) Module['onGameState']('stopped', Module['gameStateDetail']);
  });

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // SDL keeps the game's folder (SDL_GetPrefPath) under /libsdl.
    FS.mkdir('/libsdl');
    Module['storageMounted'] = false;
    try {
      FS.mount(IDBFS, {}, '/libsdl');
      addRunDependency('updraft-storage');
      FS.syncfs(true, function (err) {
        if (err) {
          console.error('updraft: the browser keeps no save here (' + err + '); progress lasts until the page closes');
        } else {
          Module['storageMounted'] = true;
        }
        removeRunDependency('updraft-storage');
      });
    } catch (e) {
      console.error('updraft: the browser keeps no save here (' + e + '); progress lasts until the page closes');
    }

    if (replay !== null) {
      var bytes = new Uint8Array(replay.length);
      for (var i = 0; i < replay.length; ++i) bytes[i] = replay.charCodeAt(i);
      FS.writeFile('/replay.txt', bytes);
    }
    if (inputUrl) {
      addRunDependency('updraft-input');
      fetch(inputUrl).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function (text) {
        FS.writeFile('/input.txt', text);
      }).catch(function (e) {
        // The game then says it cannot read the script, and does not start.
        console.error('updraft: the input script ' + inputUrl + ' was not read: ' + e);
      }).finally(function () {
        removeRunDependency('updraft-input');
      });
    }
  });
})();
