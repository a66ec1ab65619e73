'use strict';
// Starts the game: checks the browser, downloads the code, the WebAssembly and the resources with the
// bytes of the total on the cover, and names what went wrong when it cannot start.
(function () {
  var files = JSON.parse(document.getElementById('files').textContent);
  var canvas = document.getElementById('canvas');
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');
  var lastError = '';
  var failed = false;

  function fail(text) {
    failed = true;
    cover.classList.remove('gone');
    cover.classList.add('failed');
    message.textContent = text;
  }
  globalThis.dustopolisPage = { files: files, fail: fail };

  // Page address settings that become game flags, each value checked against its own pattern; nothing
  // else from the address reaches the game. Example: index.html?scene=DevKeys&seed=7
  var FLAGS = {
    'scene': /^[A-Za-z0-9_]{1,64}$/,
    'seed': /^[0-9]{1,10}$/,
    'fixed-dt': /^[0-9]*\.?[0-9]+$/,
    'frames': /^[0-9]{1,9}$/,
    'levels': /^[0-9]{1,4}$/,
    'log-level': /^(info|error)$/,
    'quality': /^(low|medium|high|auto)$/,
    'level': /^[0-9]{1,5}$/,
    // switches: present or not
    'autoplay': null,
    'headless': null,
    'frame-times': null
  };
  var args = ['--resources', '/resources'];
  var refused = [];
  var phone = globalThis.dustopolisPhone;
  var replays = globalThis.DustopolisReplays;  // page/replays.js: its settings are its own
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (phone && phone.pageSettings.indexOf(name) >= 0) return;
    if (replays && replays.takes(name)) return;
    if (!Object.prototype.hasOwnProperty.call(FLAGS, name)) { refused.push(name); return; }
    var pattern = FLAGS[name];
    if (pattern === null) { args.push('--' + name); return; }
    if (!pattern.test(value)) { refused.push(name + '=' + value); return; }
    args.push('--' + name, value);
  });
  var continueAt = phone && phone.startLevel();
  if (continueAt) args.push('--level', continueAt);
  if (refused.length) console.warn('dustopolis: ignored page settings: ' + refused.join(', '));

  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The graphics device was lost. Reload the page to play on.');
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // Progress: bytes received of the total. The release page knows each file's size; the development
  // page learns it from the response.
  var received = {}, totals = {};
  function mb(n) { return (n / 1e6).toFixed(1); }
  function showProgress() {
    var got = 0, total = 0;
    Object.keys(totals).forEach(function (k) { got += received[k] || 0; total += totals[k]; });
    if (failed || total === 0) return;
    fill.style.width = Math.min(100, 100 * got / total) + '%';
    message.textContent = 'Loading… ' + mb(got) + ' of ' + mb(total) + ' MB';
  }
  var sizes = files.sizes || {};
  ['wasm', 'data'].forEach(function (role) { totals[role] = sizes[role] || 0; received[role] = 0; });

  // The release page packs each level on its own: a start needs level 1 (New game goes back there) and
  // the level it starts at; the others come after the first frame. A run that never returns to the
  // browser (headless), a replay (its digest reads every file) or another scene takes them all first.
  var levels = files.levels || [];
  var startAt = 1;
  args.forEach(function (a, i) { if (a === '--level') startAt = Math.max(1, Math.min(levels.length, +args[i + 1] || 1)); });
  var query = new URLSearchParams(location.search);
  var allFirst = args.some(function (a) { return /^--(headless|scene)$/.test(a); }) ||
    query.has('replay') || query.has('record');
  var later = [];
  levels.forEach(function (level, i) {
    if (allFirst || i === 0 || i + 1 === startAt) {
      totals[level.data] = level.size;
      received[level.data] = 0;
    } else {
      later.push(level);
    }
  });

  function failedDownload(name, e) {
    var why = navigator.onLine === false ? 'this device is offline' : e.message;
    fail('Could not download ' + name + ' (' + why + '). Check the connection and reload the page.');
    throw e;
  }

  // A resource pack, counting the bytes as they arrive under key (of the size on the wire when the
  // server says it).
  function download(name, key) {
    return new Promise(function (ok, no) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', name);
      xhr.responseType = 'arraybuffer';
      xhr.onprogress = function (e) {
        if (!key) return;
        if (e.lengthComputable) totals[key] = e.total;
        received[key] = e.loaded;
        showProgress();
      };
      xhr.onload = function () {
        if (xhr.status !== 200) { no(new Error('HTTP ' + xhr.status)); return; }
        if (key) {
          received[key] = totals[key] || xhr.response.byteLength;
          showProgress();
        }
        ok(xhr.response);
      };
      xhr.onerror = function () { no(new Error('network error')); };
      xhr.send();
    });
  }
  function downloadData() {
    var packs = [files.data].concat(levels.filter(function (l) { return l.data in totals; }).map(function (l) { return l.data; }));
    return Promise.all(packs.map(function (name) {
      return download(name, name === files.data ? 'data' : name).catch(function (e) { failedDownload(name, e); });
    }));
  }

  // The WebAssembly compiles while it downloads (and the browser keeps the compiled code); a copy of
  // the stream counts the bytes.
  function instantiate(imports) {
    var name = files.wasm;
    return wasmResponse.then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      // The copy counts the bytes as they come out of the decoder: the total must be the decoded size.
      var encoded = response.headers.get('Content-Encoding');
      totals.wasm = encoded ? sizes.wasm || 0 : Number(response.headers.get('Content-Length')) || sizes.wasm || 0;
      var reader = response.clone().body.getReader();
      (function count() {
        reader.read().then(function (part) {
          if (part.done) return;
          received.wasm += part.value.length;
          showProgress();
          count();
        }, function () {});
      })();
      return WebAssembly.instantiateStreaming(response, imports);
    }, function (e) { failedDownload(name, e); });
  }

  // The resources download beside the code; main waits for them in the file system. They start before
  // the check below, which can take a while where the first WebGL context starts the graphics process.
  var early = document.createElement('link');
  early.rel = 'preload';
  early.as = 'script';
  early.href = files.game;
  document.head.appendChild(early);
  var wasmResponse = fetch(files.wasm, { credentials: 'same-origin' });
  wasmResponse.catch(function () { /* named when instantiated */ });
  var resources = downloadData();
  resources.catch(function () { /* named on the cover */ });

  // Asked of a canvas of its own: a context made on the game's canvas would keep the default attributes
  // (multisampled, with alpha) instead of the game's.
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser cannot show Dustopolis: it needs WebGL 2.');
    return;
  }
  var memory = null;

  var made = {};
  function put(path, bytes) {
    var slash = path.lastIndexOf('/');
    var dir = path.slice(0, slash);
    if (!made[dir]) { Module.FS_createPath('/', dir.slice(1), true, true); made[dir] = true; }
    Module.FS_createDataFile(dir, path.slice(slash + 1), bytes, true, false, false);
  }
  function unpack(buffer) {
    var view = new DataView(buffer);
    var headLength = view.getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, headLength)));
    var base = 4 + headLength;
    index.files.forEach(function (entry) {
      var path = '/resources/' + entry[0];
      if (pending[path]) { Module.FS_unlink(path); delete pending[path]; }
      put(path, new Uint8Array(buffer, base + entry[1], entry[2]));
    });
  }

  // A level still on its way is an empty file until its pack arrives: the game finds every level of
  // the bundle at the start and reads one only when it builds it. Should a level end before the rest
  // have come, the frame loop waits for them, so the game never builds a level from an empty file.
  var pending = {};
  function placeholders() {
    later.forEach(function (level) {
      level.files.forEach(function (f) {
        var path = '/resources/' + f;
        pending[path] = true;
        put(path, new Uint8Array(0));
      });
    });
  }
  // The hold shares the frame loop with an ad (page/ads.js): the loop runs again only when neither
  // holds it.
  var held = false, othersPaused = false, realPause = null, realResume = null, lost = '';
  function shareTheLoop() {
    realPause = Module.pauseMainLoop;
    realResume = Module.resumeMainLoop;
    Module.pauseMainLoop = function () { othersPaused = true; realPause(); };
    Module.resumeMainLoop = function () { othersPaused = false; if (!held) realResume(); };
  }
  function holdWhileLevelsCome() {
    var g = globalThis.dustopolis;
    if (!Object.keys(pending).length) {
      if (held) {
        held = false;
        if (!othersPaused) realResume();
      }
      return;
    }
    if (!held && g && g.state === 'Ended' && !failed) {
      held = true;
      realPause();
    }
    if (held && lost) {
      fail('Could not download ' + lost + '. Check the connection and reload the page.');
      return;
    }
    setTimeout(holdWhileLevelsCome, 50);
  }
  // One at a time, in play order, each tried again a few times; resolves when all are in place.
  function fetchLater() {
    var tries = 0;
    function next(i) {
      if (i >= later.length) return Promise.resolve();
      return download(later[i].data, null).then(function (buffer) {
        unpack(buffer);
        tries = 0;
        return next(i + 1);
      }, function (e) {
        if (++tries > 4) {
          lost = later[i].data + ' (' + (navigator.onLine === false ? 'this device is offline' : e.message) + ')';
          throw e;
        }
        return new Promise(function (ok) { setTimeout(ok, 1000 * tries); }).then(function () { return next(i); });
      });
    }
    if (later.length) {
      shareTheLoop();
      holdWhileLevelsCome();
    }
    return next(0);
  }
  var levelsReady = null;
  globalThis.dustopolisPage.levelsReady = function () { return levelsReady; };

  // The game publishes window.dustopolis every few frames: the cover goes once the first frame is up.
  function watch() {
    if (globalThis.dustopolis && globalThis.dustopolis.frame > 0) {
      cover.classList.add('gone');
      levelsReady = fetchLater();
      levelsReady.catch(function (e) { console.warn('dustopolis: levels not downloaded (' + e.message + ')'); });
      return;
    }
    if (!failed) requestAnimationFrame(watch);
  }
  requestAnimationFrame(watch);

  globalThis.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) {
      console.log(text);
      // The memory benchmark asks for each line with the memory at the time (the run may be all in main).
      if (globalThis.dustopolisTrace) globalThis.dustopolisTrace.push(Object.assign({ line: text }, globalThis.dustopolisPage.memory()));
    },
    printErr: function (text) { lastError = text; console.error(text); },
    // The WebAssembly compiles while it downloads; its memory is kept for the memory figures.
    instantiateWasm: function (imports, receive) {
      instantiate(imports).then(function (made) {
        // The optimised build renames its exports: find the memory by its kind.
        var exports = made.instance.exports;
        memory = Object.keys(exports).map(function (k) { return exports[k]; })
          .filter(function (v) { return v instanceof WebAssembly.Memory; })[0] || null;
        receive(made.instance, made.module);
      }, function (e) {
        if (!failed) fail('Dustopolis could not start its code: ' + e.message);
      });
      return {};
    },
    preRun: [function () {
      Module.addRunDependency('resources');
      resources.then(function (buffers) {
        buffers.forEach(unpack);
        placeholders();
        Module.removeRunDependency('resources');
      }, function () { /* already on the cover */ });
    }],
    onAbort: function (what) { fail('Dustopolis stopped: ' + (lastError || what)); },
    postRun: [function () {
      // main has returned and its frames run from the next animation frame on; if a few pass without
      // one, the game could not start (its error is the last line it wrote).
      var frames = 0;
      (function check() {
        if (globalThis.dustopolis && globalThis.dustopolis.frame > 0) return;
        if (++frames < 5) { requestAnimationFrame(check); return; }
        fail('Dustopolis could not start: ' + (lastError || 'see the console'));
      })();
    }]
  };
  if (replays) replays.start(new URLSearchParams(location.search), args, globalThis.Module, fail);
  // The wasm heap and the JavaScript heap (where the browser tells it), in bytes.
  globalThis.dustopolisPage.memory = function () {
    return {
      wasm: memory ? memory.buffer.byteLength : 0,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0
    };
  };

  var script = document.createElement('script');
  script.src = files.game;
  script.onerror = function () { fail('Could not download ' + files.game + '. Check the connection and reload the page.'); };
  document.body.appendChild(script);
})();
