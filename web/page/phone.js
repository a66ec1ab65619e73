// What makes the page feel like a phone app around the game: vibration where the browser has it, the
// screen's safe-area insets, and continuing at the level reached. The game reaches this through
// globalThis.dustopolisPhone; loader.js asks it for the level to start at.
'use strict';
(function () {
  var query = new URLSearchParams(location.search);
  var LEVEL_KEY = 'dustopolis.level';

  function storage() {
    try { return globalThis.localStorage || null; } catch (e) { return null; }  // refused in some private modes
  }

  // ?safe-insets=TOP,RIGHT,BOTTOM,LEFT (CSS pixels) stands in for a notch on a desktop browser.
  var fake = null;
  var m = /^(\d{1,3}),(\d{1,3}),(\d{1,3}),(\d{1,3})$/.exec(query.get('safe-insets') || '');
  if (m) fake = { top: +m[1], right: +m[2], bottom: +m[3], left: +m[4] };
  if (query.has('safe-insets') && !fake) console.warn('dustopolis: ignored page setting safe-insets=' + query.get('safe-insets'));

  // env(safe-area-inset-*) is only readable through a style: a hidden element padded by it.
  var probe = null;
  function cssInsets() {
    if (fake) return fake;
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    return { top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
             bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0 };
  }
  // The game asks every frame; the style is read again only after a resize or a turn.
  var insets = null;
  addEventListener('resize', function () { insets = null; });
  function safeInsets() {
    if (!insets) {
      var c = cssInsets(), r = globalThis.devicePixelRatio || 1;
      insets = { left: c.left * r, top: c.top * r, right: c.right * r, bottom: c.bottom * r };
    }
    return insets;
  }

  // Feature-detected: Safari and Firefox have no navigator.vibrate.
  function canVibrate() { return typeof navigator.vibrate === 'function'; }
  function vibrate(pattern) {
    // Before the first tap the browser refuses it, loudly (a bot's play, a replay).
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try { navigator.vibrate(pattern.length === 1 ? pattern[0] : pattern); } catch (e) { /* refused before a gesture */ }
  }

  // Continue where the player left off: the page remembers the level being played (which only rises,
  // until New game takes it back to 1) and starts there when the address names no level of its own.
  var scripted = query.has('autoplay') || query.has('headless') || query.has('scene');
  function startLevel() {
    if (scripted || query.has('level')) return null;
    var s = storage(), v = s && s.getItem(LEVEL_KEY);
    return v && /^[0-9]{1,5}$/.test(v) && +v > 1 ? v : null;
  }
  if (!scripted) {
    setInterval(function () {
      var g = globalThis.dustopolis, s = storage();
      if (g && g.level > 0 && s && s.getItem(LEVEL_KEY) !== String(g.level)) {
        try { s.setItem(LEVEL_KEY, String(g.level)); } catch (e) { /* full or refused: nothing kept */ }
      }
    }, 500);
  }

  globalThis.dustopolisPhone = {
    pageSettings: ['safe-insets'],  // read here, not handed to the game
    canVibrate: canVibrate,
    vibrate: vibrate,
    safeInsets: safeInsets,
    startLevel: startLevel
  };
})();
