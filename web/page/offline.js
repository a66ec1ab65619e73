'use strict';
// Installs the service worker of the release page, which keeps this version for starts without a
// network, and says when a newer version has arrived in the background: it starts at the next launch.
(function () {
  var files = JSON.parse(document.getElementById('files').textContent);
  if (!files.serviceWorker || !('serviceWorker' in navigator)) return;
  var notice = document.getElementById('notice');

  function tell(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  function watchForUpdates(registration) {
    function installed(worker) {
      worker.addEventListener('statechange', function () {
        // An installed worker while another controls the page is a new version waiting for the next launch.
        if (worker.state === 'installed' && navigator.serviceWorker.controller) {
          tell('Updated: restart to play the new version');
        }
      });
    }
    if (registration.waiting && navigator.serviceWorker.controller) tell('Updated: restart to play the new version');
    if (registration.installing) installed(registration.installing);
    registration.addEventListener('updatefound', function () { installed(registration.installing); });
  }

  // After the game's first frame and the levels that follow it: the worker's downloads then come from
  // the browser's cache instead of competing with the game's own.
  function register() {
    navigator.serviceWorker.register(files.serviceWorker).then(watchForUpdates, function (e) {
      console.warn('dustopolis: no offline copy (' + e.message + ')');
    });
  }
  (function waitForFirstFrame() {
    var page = globalThis.dustopolisPage;
    var levels = page && page.levelsReady && page.levelsReady();
    if (levels) levels.then(register, register);
    else setTimeout(waitForFirstFrame, 250);
  })();
})();
