'use strict';
// The ad placement API behind the game's ad layer. The ad network's script is loaded only when the page
// names a publisher (the release packer takes it from the ad settings). An interstitial is a 'next'
// break between levels, a rewarded ad a 'reward' break. While an ad plays the game's frames and sound
// stop. The game reads what happened with take(), once a frame, so nothing calls into it from here.
(function () {
  var files = JSON.parse(document.getElementById('files').textContent);
  var publisher = files.ads && files.ads.publisher;
  var SCRIPT = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
  // How long a break may stay silent before the game goes on without it: before an ad comes on screen,
  // and once one is on screen.
  var SILENT_MS = 10000, ON_SCREEN_MS = 90000, SCRIPT_MS = 15000;
  var STATUSES = ['viewed', 'dismissed', 'notReady', 'timeout', 'error', 'frequencyCapped', 'noAdPreloaded',
    'ignored', 'other', 'invalid'];
  var KIND = { ready: 1, unavailable: 2, shown: 3, hidden: 4, failed: 5, rewarded: 6, rewardReady: 7, noReward: 8 };
  var FORMAT = { interstitial: 0, reward: 1 };

  var state = 'none';  // none (no publisher), loading, ready, unavailable
  var events = [];

  function post(kind, format, status) {
    var s = STATUSES.indexOf(status);
    events.push(KIND[kind] | (FORMAT[format] || 0) << 8 | (s + 1) << 16);
  }

  // Every AudioContext the game makes, so that an ad can silence them.
  var contexts = [];
  var NativeAudioContext = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (NativeAudioContext) {
    globalThis.AudioContext = class extends NativeAudioContext {
      constructor(options) { super(options); contexts.push(this); }
    };
  }
  var paused = false, loopPaused = false;
  function pause(on) {
    if (paused === on) return;
    paused = on;
    // Only a frame loop that runs can pause (a headless run is all inside main: nothing to pause).
    var M = globalThis.Module, game = globalThis.dustopolis;
    if (M && M.pauseMainLoop && (loopPaused || (game && game.running))) {
      try {
        (on ? M.pauseMainLoop : M.resumeMainLoop)();
        loopPaused = on;
      } catch (e) {
        console.warn('dustopolis: the frame loop could not ' + (on ? 'pause' : 'resume') + ' (' + e.message + ')');
      }
    }
    // Only what the ad silenced is resumed: a context the game had suspended stays so.
    contexts.forEach(function (c) {
      if (on && c.state === 'running') { c.suspend(); c.silencedByAd = true; }
      else if (!on && c.silencedByAd) { c.silencedByAd = false; c.resume(); }
    });
  }

  function unavailable(why) {
    if (state === 'unavailable') return;
    state = 'unavailable';
    console.log('dustopolis: ads unavailable (' + why + ')');
    post('unavailable');
  }

  // The script loads with the page, so that the first break between levels finds it ready; the game
  // hears of it once it starts its ad layer.
  function load() {
    state = 'loading';
    // Calls made before the script arrives wait in the queue it reads.
    globalThis.adsbygoogle = globalThis.adsbygoogle || [];
    globalThis.adBreak = globalThis.adConfig = function (o) { globalThis.adsbygoogle.push(o); };
    var s = document.createElement('script');
    s.async = true;
    s.src = SCRIPT;
    s.setAttribute('data-ad-client', publisher);
    if (files.ads.test) s.setAttribute('data-adbreak-test', 'on');
    s.setAttribute('data-ad-frequency-hint', '30s');
    s.crossOrigin = 'anonymous';
    s.onerror = function () { unavailable('the ad script could not load'); };
    var waited = setTimeout(function () { if (state === 'loading') unavailable('the ad script did not answer'); }, SCRIPT_MS);
    globalThis.adConfig({
      preloadAdBreaks: 'on',
      sound: 'on',
      onReady: function () {
        clearTimeout(waited);
        if (state !== 'loading') return;
        state = 'ready';
        post('ready');
      }
    });
    document.head.appendChild(s);
  }

  function start() {
    if (state === 'none') unavailable('no publisher id');
  }

  // A break's callbacks count only until it has ended (or timed out): a late one is ignored.
  function runBreak(type, name, format, extra) {
    var b = { format: format, onScreen: false, prompted: false, done: false, timer: 0 };
    b.arm = function (ms) {
      clearTimeout(b.timer);
      b.timer = setTimeout(function () { if (!b.done) b.finish('timeout'); }, ms);
    };
    b.finish = function (status) {
      b.done = true;
      clearTimeout(b.timer);
      if (offer === b) offer = null;
      if (rewardOwner === b) { rewardOwner = null; rewardShow = null; }
      if (b.onScreen) { pause(false); post('hidden', format, status); }
      else if (format === 'reward' && !b.prompted) post('noReward', format, status);
      else post('failed', format, status);
    };
    var o = {
      type: type,
      name: name,
      beforeAd: function () {
        if (b.done) return;
        pause(true);
        b.onScreen = true;
        b.arm(ON_SCREEN_MS);
        post('shown', format);
      },
      afterAd: function () { if (!b.done) pause(false); },
      adBreakDone: function (info) {
        if (b.done) return;
        b.finish(info && STATUSES.indexOf(info.breakStatus) >= 0 ? info.breakStatus : 'other');
      }
    };
    Object.keys(extra || {}).forEach(function (k) { o[k] = extra[k](b); });
    b.arm(SILENT_MS);
    try {
      globalThis.adBreak(o);
    } catch (e) {
      if (!b.done) b.finish('error');
    }
    return b;
  }

  var offer = null, rewardShow = null, rewardOwner = null;
  globalThis.dustopolisAds = {
    start: start,
    available: function () { return state === 'ready'; },
    showInterstitial: function (name) {
      if (state !== 'ready') { post('failed', 'interstitial', 'notReady'); return; }
      runBreak('next', name || 'next', 'interstitial');
    },
    // Asks for a rewarded ad: it is ready once the API offers one (beforeReward), and shows only when
    // the game takes the offer.
    prepareReward: function (name) {
      if (state !== 'ready') { post('noReward', 'reward', 'notReady'); return; }
      if (offer) return;
      offer = runBreak('reward', name || 'reward', 'reward', {
        beforeReward: function (b) {
          return function (showAdFn) {
            if (b.done) return;
            b.prompted = true;
            clearTimeout(b.timer);  // the offer waits for the player
            rewardOwner = b;
            rewardShow = function () {
              rewardShow = null;
              rewardOwner = null;
              b.arm(SILENT_MS);
              showAdFn();
            };
            post('rewardReady', 'reward');
          };
        },
        adViewed: function (b) { return function () { if (!b.done) post('rewarded', 'reward'); }; },
        adDismissed: function () { return function () {}; }
      });
      if (offer && offer.done) offer = null;
    },
    rewardReady: function () { return rewardShow !== null; },
    showReward: function () {
      if (!rewardShow) { post('failed', 'reward', 'notReady'); return; }
      rewardShow();
    },
    // The next event for the game: kind | format << 8 | (status + 1) << 16, or 0 when there is none.
    take: function () { return events.length ? events.shift() : 0; }
  };
  if (publisher) load();
})();
