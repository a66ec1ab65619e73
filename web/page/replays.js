// Replays in the page. Page settings (address query):
//   record            record the play; a "Save replay" button hands the recording over as a download
//                     (with headless, the run's whole recording is offered when it ends)
//   replay=FILE       play the replay file FILE (a path on this site) back and check its state hashes;
//                     the outcome is window.dustopolisReplayResult ({status, frames, matched, mismatch})
//   force-replay      with replay: play it even if another build or other resources recorded it
// The game asks for and hands over recordings through window.dustopolisReplayWanted and
// window.dustopolisReplayReady (src/platform/app/Application.cpp); the page's loader (loader.js) calls start.
'use strict';
globalThis.DustopolisReplays = (function () {
  var SETTINGS = { 'record': true, 'replay': true, 'force-replay': true };
  var FILE = /^(?!.*\.\.)[A-Za-z0-9_][A-Za-z0-9_.\/-]{0,199}$/;
  var PAGE_FILE = '/page.replay';

  function download(text) {
    var stamp = new Date().toISOString().replace(/[:.]/g, '-');
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    a.download = 'dustopolis-' + stamp + '.replay';
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  }

  function saveButton() {
    var b = document.createElement('button');
    b.id = 'save-replay';
    b.textContent = 'Save replay';
    b.style.cssText = 'position:fixed;top:8px;right:8px;z-index:2;padding:6px 10px;border:0;border-radius:6px;' +
      'font:600 13px system-ui,sans-serif;color:#fff;background:rgba(0,0,0,0.45);touch-action:manipulation';
    // The game takes the request after its next frame.
    b.addEventListener('click', function (e) { e.stopPropagation(); globalThis.dustopolisReplayWanted = true; });
    b.addEventListener('touchstart', function (e) { e.stopPropagation(); }, { passive: true });
    document.body.appendChild(b);
  }

  return {
    /// Whether name is one of these settings (the page's own flag check skips it).
    takes: function (name) { return Object.prototype.hasOwnProperty.call(SETTINGS, name); },

    /// Adds the game flags the settings ask for; a replay file is fetched into place before main.
    start: function (query, args, module, fail) {
      if (query.has('record')) {
        args.push('--record', PAGE_FILE);
        globalThis.dustopolisReplayReady = download;
        saveButton();
      }
      var file = query.get('replay');
      if (file === null) return;
      if (!FILE.test(file)) { fail('replay: "' + file + '" is not a file of this site.'); return; }
      if (query.has('force-replay')) args.push('--force-replay');
      args.push('--replay', PAGE_FILE);
      var data = fetch(file).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      });
      module.preRun.push(function () {
        module.addRunDependency('replay');
        data.then(function (bytes) {
          module.FS_createDataFile('/', PAGE_FILE.slice(1), new Uint8Array(bytes), true, true, true);
          module.removeRunDependency('replay');
        }, function (e) { fail('Could not load the replay ' + file + ': ' + e.message); });
      });
    }
  };
})();
