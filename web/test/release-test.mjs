// The release page (dist/web/) as a phone app in headless Chromium: Chromium finds it installable; after
// one visit a cold start without a network loads from the service worker and the bot wins level 1; a
// rebuilt version replaces the old one at the next launch, and its old cache is gone. The ad layer over
// the ad placement API, with a stand-in for the ad network's script: every breakStatus of a break
// between levels lets the game go on, a reward comes only with adViewed (the game's offer at a level's
// start too), and a script that never loads, is blocked, or a break that never calls back, cost nothing
// but the wait. Prints the download, the
// first frames under a slow phone network and CPU, and with --bench the frame and logic times at phone
// size and the memory over ten levels.
//
//   node web/test/release-test.mjs [--dist dist/web] [--build build/web-release] [--bench]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  arg, checks, gameState, launch, launchPersistent, root, serve, sleep, tap, touchscreen, until, watchErrors,
} from './page.mjs';

const dist = resolve(arg('--dist', join(root, 'dist', 'web')));
const build = resolve(arg('--build', join(root, 'build', 'web-release')));
const bench = process.argv.includes('--bench');
const work = mkdtempSync(join(process.env.TEST_TMPDIR || tmpdir(), 'release-test-'));
const BOT = 'seed=7&autoplay&headless&fixed-dt=0.0166667&log-level=info';
const PUBLISHER = 'ca-pub-0123456789012345';
// The stand-in's address must be the real one: the page asks for it and the test answers.
const AD_SCRIPT = /\/pagead\/js\/adsbygoogle\.js/;
const STATUSES = ['viewed', 'dismissed', 'notReady', 'timeout', 'error', 'frequencyCapped', 'noAdPreloaded',
  'ignored', 'other'];
// A slow phone network (about 1.6 Mbit/s down, 150 ms latency) and a four times slower CPU.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

const { check, finish, noErrors } = checks('release test');
const figures = [];
const tableOf = (dir) => JSON.parse(/<script id="files" type="application\/json">([^<]*)<\/script>/
  .exec(readFileSync(join(dir, 'index.html'), 'utf8'))[1]);
const pack = (out, ...more) => execFileSync('python3', [join(root, 'web', 'pack.py'), 'release', build, out, ...more],
  { encoding: 'utf8' });

const firstFrame = (page, ms = 60000) => until('the first frame', async () => {
  const s = await gameState(page);
  return s && s.frame > 0 ? s : null;
}, ms);

// Opens a page and lets it tell its console lines and errors.
async function open(context, url, sink) {
  const page = await context.newPage();
  watchErrors(page, sink.errors, sink.lines);
  // Roomy: on a small machine the service worker may still be taking over the version.
  if (url) await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  return page;
}

async function throttle(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return cdp;
}

async function installAndOffline(url, port, v1) {
  const profile = join(work, 'profile');
  const context = await launchPersistent(profile, { hasTouch: true, viewport: { width: 390, height: 844 } });
  const sink = { lines: [], errors: [] };
  let server2 = null;
  try {
    const page = await open(context, url, sink);
    await firstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    let errors = null;
    await until('the installability check', async () => {
      errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
      return errors.length === 0;
    }, 15000).catch(() => {});
    check(errors && errors.length === 0, `Chromium finds the page installable (${JSON.stringify(errors)})`);
    const cached = await until('the version cache', () => page.evaluate(async () => {
      const names = await caches.keys();
      return navigator.serviceWorker.controller && names.length ? names : null;
    }), 20000);
    check(cached.length === 1 && cached[0] === `dustopolis-${v1}`, `the service worker keeps version ${v1} (${cached})`);
    await page.close();
    // A start from the home screen is a fresh page: the closed page's teardown is not part of it.
    await sleep(3000);

    // Warm: from the service worker, under the slow network and CPU.
    const warm = await open(context, null, sink);
    await throttle(context, warm);
    const t0 = Date.now();
    await warm.goto(url);
    const w = await firstFrame(warm);
    figures.push(`warm first frame from the service worker, slow 4G and 4x CPU: ${w.firstFrameMs.toFixed(0)} ms after navigation (${Date.now() - t0} ms measured outside)`);
    await warm.close();

    // No network: a cold start of a new page, every file from the service worker, and the bot wins.
    await context.setOffline(true);
    const off = await open(context, null, sink);
    const offCdp = await context.newCDPSession(off);
    await offCdp.send('Network.enable');
    await offCdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await off.goto(`${url}?level=1&levels=1&${BOT}`);
    const done = await until('the offline run to end', async () => {
      const s = await gameState(off);
      return s && s.running === false ? s : null;
    }, 300000);
    const controlled = await off.evaluate(() => !!navigator.serviceWorker.controller);
    const won = sink.lines.find((l) => /level 1 won in/.test(l));
    check(controlled && !!won, `offline, a new page starts from the service worker and the bot wins level 1 (${won || 'no win'}; ${done.frame} frames)`);
    await off.close();
    await context.setOffline(false);

    // A rebuilt version: the old one keeps running and says an update is waiting; the next launch is new.
    const v2dir = join(work, 'v2');
    pack(v2dir, '--stamp', 'rebuilt');
    const v2 = tableOf(v2dir).version;
    served.server.kill();
    await sleep(300);
    server2 = await serve(v2dir, port);
    const old = await open(context, url, sink);
    await firstFrame(old);
    const notice = await until('the update notice', () => old.evaluate(() => {
      const n = document.getElementById('notice');
      return n.hidden ? null : n.textContent;
    }), 60000).catch(() => '');
    const running = await old.evaluate(() => JSON.parse(document.getElementById('files').textContent).version);
    check(notice === 'Updated: restart to play the new version' && running === v1,
      `a new version downloads in the background and the page says so ("${notice}"), still running ${running}`);
    await old.close();
    let now = null, names = [];
    for (let i = 0; i < 10 && now !== v2; i++) {
      const next = await open(context, url, sink);
      await firstFrame(next);
      now = await next.evaluate(() => JSON.parse(document.getElementById('files').textContent).version);
      names = await next.evaluate(() => caches.keys());
      await next.close();
    }
    check(now === v2 && names.length === 1 && names[0] === `dustopolis-${v2}`,
      `the next launch runs the new version ${v2} (${now}) and the old cache is gone (${names})`);
    noErrors(sink.errors, 'no error on the release page');
  } finally {
    await context.close();
    if (server2) server2.server.kill();
  }
}

// The ad network's script as a stand-in: it answers each break as globalThis.adStandIn says.
const STAND_IN = `(function () {
  var mode = globalThis.adStandIn || {};
  globalThis.adStandInBreaks = [];
  function handle(o) {
    if (!o.type) { if (o.onReady) o.onReady(); return; }
    globalThis.adStandInBreaks.push(o.type);
    if (mode.silent) return;
    var status = mode.status;
    var shows = status === 'viewed' || status === 'dismissed';
    function done() { o.adBreakDone({ breakType: o.type, breakName: o.name, breakFormat: o.type === 'reward' ? 'reward' : 'interstitial', breakStatus: status }); }
    function play(after) {
      if (o.beforeAd) o.beforeAd();
      globalThis.adStandInDuring = { paused: globalThis.adStandInPaused, audio: globalThis.adStandInAudio && globalThis.adStandInAudio.state };
      setTimeout(function () {
        if (globalThis.adStandInAudio) globalThis.adStandInDuring.audio = globalThis.adStandInAudio.state;
        after();
        if (o.afterAd) o.afterAd();
        done();
      }, mode.sync ? 0 : 200);
    }
    if (mode.sync) {
      if (o.type !== 'reward' && shows) { if (o.beforeAd) o.beforeAd(); if (o.afterAd) o.afterAd(); }
      if (o.type === 'reward' && shows) { o.beforeReward(function () {}); return; }
      done();
      return;
    }
    if (o.type === 'reward') {
      if (!shows) { done(); return; }
      o.beforeReward(function () { play(function () { status === 'viewed' ? o.adViewed() : o.adDismissed(); }); });
      return;
    }
    if (shows) play(function () {}); else done();
  }
  var queued = globalThis.adsbygoogle || [];
  globalThis.adsbygoogle = { push: handle };
  queued.forEach(handle);
})();`;

async function adContext(browser, mode, options = {}) {
  const context = await browser.newContext({ viewport: { width: 480, height: 320 }, ...options.context });
  await context.addInitScript((m) => { globalThis.adStandIn = m; }, mode);
  const asked = { script: 0 };
  // Nothing leaves the machine: the ad script is the stand-in (or never comes, or is blocked).
  await context.route((u) => !u.href.startsWith('http://127.0.0.1'), (route) => {
    if (!AD_SCRIPT.test(route.request().url())) return route.abort();
    asked.script++;
    if (mode.script === 'never') return undefined;  // left unanswered
    if (mode.script === 'blocked') return route.abort('blockedbyclient');
    return route.fulfill({ contentType: 'text/javascript', body: STAND_IN });
  });
  // The game starts once the ad script has been asked for: a run in main alone (headless) never
  // returns to the browser, so the script must be in before it.
  if (!options.noGame && !options.noScript) {
    await context.route(/dustopolis\.[0-9a-f]+\.wasm$/, async (route) => {
      await until('the ad script request', async () => asked.script > 0, 10000).catch(() => {});
      await sleep(200);
      return route.continue();
    });
  }
  if (options.noGame) await context.route(/dustopolis\.[0-9a-f]+\.js$/, (route) => route.fulfill({ contentType: 'text/javascript', body: '' }));
  return { context, asked };
}

// The game's own ad path: the bot wins level 1, the break between levels runs, level 2 loads.
async function adsInTheGame(browser, url, noPublisherUrl) {
  const allLines = [];
  const cases = [
    ...STATUSES.map((s) => ({ name: `breakStatus ${s}`, mode: { status: s, sync: true }, url,
      expect: s === 'viewed' || s === 'dismissed' ? `ad break ended: ${s}` : `ad break without an ad: ${s}` })),
    { name: 'a break that never calls back', mode: { silent: true, sync: true }, url, expect: 'the ad took too long to come on screen' },
    { name: 'an ad script that never loads', mode: { script: 'never' }, url, noBreak: true },
    { name: 'a blocked ad script', mode: { script: 'blocked' }, url, noBreak: true },
    { name: 'no publisher id', mode: {}, url: noPublisherUrl, noBreak: true, noScript: true },
  ];
  for (const c of cases) {
    const { context, asked } = await adContext(browser, c.mode, { noScript: c.noScript });
    const sink = { lines: [], errors: [] };
    try {
      const page = await open(context, `${c.url}?level=1&levels=2&frames=3600&${BOT}`, sink);
      await until('the run to end', async () => {
        const s = await gameState(page);
        return s && s.running === false;
      }, 120000);
      const breaks = await page.evaluate(() => globalThis.adStandInBreaks || []);
      if (c.mode.status === 'viewed') {
        const tag = await page.evaluate(() => {
          const s = document.querySelector('script[data-ad-client]');
          return s && [s.getAttribute('data-ad-client'), s.getAttribute('data-adbreak-test')];
        });
        check(tag && tag[0] === PUBLISHER && tag[1] === 'on', 'the ad script is asked for with the publisher id and, as the settings say, test ads');
      }
      allLines.push(...sink.lines);
      const next = sink.lines.some((l) => l === 'level 2 loaded');
      const seen = c.expect ? sink.lines.some((l) => l.includes(c.expect)) : !breaks.includes('next');
      const script = c.noScript ? asked.script === 0 : true;
      const thrown = sink.errors.filter((e) => /Uncaught|Error:/.test(e));
      if (!next || thrown.length) console.log(sink.lines.slice(-12).join('\n') + '\n' + thrown.join('\n'));
      check(next && seen && script && thrown.length === 0,
        `ads, ${c.name}: the game goes on to level 2 (${c.expect ? `"${c.expect}"` : `breaks ${JSON.stringify(breaks)}`}, ad script asked for ${asked.script} time(s))`);
    } finally {
      await context.close();
    }
  }
  check(!allLines.some((l) => l.includes(PUBLISHER)), 'the publisher id appears in no log line');
}

// The rewarded ad in the game: while level 1 waits for its first tap the offer shows once the API has a
// reward break ready; its tap is not the start of play; the power step comes only with adViewed.
async function rewardInTheGame(browser, url) {
  for (const status of ['viewed', 'dismissed']) {
    const { context } = await adContext(browser, { status }, { context: { hasTouch: true } });
    const sink = { lines: [], errors: [] };
    try {
      const page = await open(context, `${url}?level=1&seed=7&fixed-dt=0.0166667&log-level=info`, sink);
      await until('the offer', async () => sink.lines.includes('rewarded boost offered'), 60000);
      const s = await gameState(page);
      // The button's centre: 258 canvas units above the bottom, in the middle; the canvas is 720x1280
      // scaled by the geometric mean of the two ratios.
      const ratio = await page.evaluate(() => devicePixelRatio);
      const [w, h] = s.screen;
      const scale = Math.sqrt((w / 720) * (h / 1280));
      const finger = await touchscreen(context, page);
      await tap(finger, w / 2 / ratio, (h - 258 * scale) / ratio, 100);
      await until('the break to end', async () => sink.lines.some((l) => l.startsWith('ad break ended')), 30000)
        .catch(() => {});
      await sleep(500);
      const after = await gameState(page);
      const breaks = await page.evaluate(() => globalThis.adStandInBreaks || []);
      const granted = sink.lines.includes('rewarded boost: power 2');
      check(breaks.includes('reward') && sink.lines.includes(`ad break ended: ${status}`) &&
        granted === (status === 'viewed') && after.state === 'Loaded',
      `the in-game rewarded ad, ${status}: ${granted ? 'level 1 starts at power 2' : 'no power step'}, the tap did not start play (${after.state}, breaks ${JSON.stringify(breaks)})`);
      noErrors(sink.errors.filter((e) => !/advertising/.test(e)), `no error around the rewarded ad (${status})`);
    } finally {
      await context.close();
    }
  }
}

// The page's ad layer alone (the game's code left out): rewards, pausing and muting, a silent break.
async function adLayer(browser, url) {
  for (const status of STATUSES) {
    const { context } = await adContext(browser, { status }, { noGame: true });
    try {
      const page = await context.newPage();
      await page.goto(url);
      const got = await page.evaluate(async () => {
        const ads = globalThis.dustopolisAds;
        globalThis.dustopolis = { running: true };  // a frame loop that runs
        globalThis.Module.pauseMainLoop = () => { globalThis.adStandInPaused = true; };
        globalThis.Module.resumeMainLoop = () => { globalThis.adStandInPaused = false; };
        globalThis.adStandInAudio = new AudioContext();
        const events = [];
        const drain = () => { for (let e = ads.take(); e; e = ads.take()) events.push(e & 0xff); };
        ads.start();
        for (let i = 0; i < 50 && !ads.available(); i++) await new Promise((r) => setTimeout(r, 100));
        drain();
        ads.prepareReward('reward');
        const offered = ads.rewardReady();
        if (offered) ads.showReward();
        await new Promise((r) => setTimeout(r, 600));
        drain();
        return { events, offered, during: globalThis.adStandInDuring || null, paused: !!globalThis.adStandInPaused };
      });
      const shows = status === 'viewed' || status === 'dismissed';
      const rewarded = got.events.includes(6);
      const ended = got.events[got.events.length - 1];
      const ok = rewarded === (status === 'viewed') && got.offered === shows && ended === (shows ? 4 : 8) &&
        (!shows || (got.during && got.during.paused && got.during.audio === 'suspended' && !got.paused));
      check(ok, `reward break, ${status}: ${rewarded ? 'rewarded' : 'no reward'}, ${shows ? `paused and muted while on screen (${JSON.stringify(got.during)}), resumed after` : 'no ad'} (events ${got.events})`);
    } finally {
      await context.close();
    }
  }
  const { context } = await adContext(browser, { silent: true }, { noGame: true });
  try {
    const page = await context.newPage();
    await page.goto(url);
    const events = await page.evaluate(async () => {
      const ads = globalThis.dustopolisAds;
      ads.start();
      for (let i = 0; i < 50 && !ads.available(); i++) await new Promise((r) => setTimeout(r, 100));
      ads.showInterstitial('between-levels');
      await new Promise((r) => setTimeout(r, 10500));
      const out = [];
      for (let e = ads.take(); e; e = ads.take()) out.push([e & 0xff, e >> 16]);
      return out;
    });
    check(events.some(([k, s]) => k === 5 && s === 4), `a break that never calls back ends as a timeout after 10 s (events ${JSON.stringify(events)})`);
  } finally {
    await context.close();
  }
}

// A download that fails is named on the cover; progress counts bytes of the total before that.
async function failedDownload(browser, url) {
  const context = await browser.newContext();
  try {
    await context.route(/resources\.[0-9a-f]+\.data$/, (route) => route.fulfill({ status: 404, body: '' }));
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const text = await until('the cover to name the failure', () => page.evaluate(() => {
      const cover = document.getElementById('cover');
      return cover.classList.contains('failed') ? document.getElementById('message').textContent : null;
    }), 30000).catch(() => '');
    check(/^Could not download resources\.[0-9a-f]+\.data \(HTTP 404\)/.test(text), `a failed download is named on the cover ("${text}")`);
  } finally {
    await context.close();
  }
}

// Levels after the first come after the first frame. One still on its way when level 1 ends holds the
// frame loop (the game's frames stand still) until it is in place; then the next level builds from it.
async function lateLevel(browser, url) {
  const context = await browser.newContext({ viewport: { width: 480, height: 320 } });
  const sink = { lines: [], errors: [] };
  let release = null;
  const released = new Promise((r) => { release = r; });
  try {
    await context.route(/level02\.[0-9a-f]+\.data$/, async (route) => {
      await released;
      return route.continue();
    });
    const page = await open(context, `${url}?level=1&levels=2&seed=7&autoplay&fixed-dt=0.0166667&log-level=info`, sink);
    const ended = await until('level 1 to end', async () => {
      const s = await gameState(page);
      return s && s.state === 'Ended' ? s : null;
    }, 240000);
    await sleep(1000);
    const a = await gameState(page);
    await sleep(1000);
    const b = await gameState(page);
    const waited = a.frame === b.frame && !sink.lines.includes('level 2 loaded');
    release();
    await until('level 2', async () => sink.lines.includes('level 2 loaded'), 60000).catch(() => {});
    const later = await gameState(page);
    const thrown = sink.errors.filter((e) => !/ads unavailable|advertising/.test(e));
    check(waited && sink.lines.includes('level 2 loaded') && later.frame > b.frame && thrown.length === 0,
      `a level pack still on its way when level 1 ends holds the frames (frame ${ended.frame}: ${a.frame} -> ${b.frame}), then level 2 builds from it${thrown.length ? ':\n  ' + thrown.join('\n  ') : ''}`);
  } finally {
    release();
    await context.close();
  }
}

async function coldFirstFrame(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await throttle(context, page);
    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'commit' });
    const seen = new Set();
    const s = await until('the first frame', async () => {
      const now = await page.evaluate(() => [document.getElementById('message').textContent, globalThis.dustopolis || null]);
      seen.add(now[0]);
      return now[1] && now[1].frame > 0 ? now[1] : null;
    }, 180000);
    const progress = [...seen].filter((m) => /^Loading… [0-9.]+ of [0-9.]+ MB$/.test(m));
    check(progress.length >= 3, `the cover counts the bytes of the total while loading (${progress.slice(0, 2).join(', ')} … ${progress[progress.length - 1]})`);
    figures.push(`cold first frame, slow 4G (1.6 Mbit/s, 150 ms) and 4x CPU: ${s.firstFrameMs.toFixed(0)} ms after navigation (${Date.now() - t0} ms measured outside)`);
  } finally {
    await context.close();
  }
}

async function phoneFrames(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await until('Loaded', async () => (await gameState(page))?.state === 'Loaded', 60000);
    await throttle(context, page);
    const finger = await touchscreen(context, page);
    await tap(finger, 195, 422);
    await until('Started', async () => (await gameState(page))?.state === 'Started', 30000);
    await finger('touchStart', 195, 600);
    await finger('touchMove', 230, 500);
    const a = await gameState(page), wall = Date.now();
    await sleep(8000);
    const b = await gameState(page);
    await finger('touchEnd', 230, 500);
    const interval = (Date.now() - wall) / Math.max(1, b.frame - a.frame);
    figures.push(`at 390x844 and pixel ratio 3 (${b.screen}), 4x CPU, quality ${b.quality}: frame interval ${interval.toFixed(1)} ms; per frame logic ${b.logicMs.toFixed(2)} ms (max ${b.maxLogicMs.toFixed(1)}), render submission ${b.renderMs.toFixed(2)} ms, whole frame ${b.frameMs.toFixed(1)} ms`);
  } finally {
    await context.close();
  }
}

async function memoryOverTenLevels(browser, url) {
  const context = await browser.newContext({ viewport: { width: 480, height: 320 } });
  try {
    await context.addInitScript(() => { globalThis.dustopolisTrace = []; });
    const page = await context.newPage();
    await page.goto(`${url}?level=1&levels=10&${BOT}`);
    await until('ten levels', async () => (await gameState(page))?.running === false, 1800000);
    const trace = await page.evaluate(() => globalThis.dustopolisTrace.filter((t) => / won in /.test(t.line)));
    const mb = (n) => (n / 1048576).toFixed(0);
    figures.push(`memory after each level won (wasm heap / JS heap, MB): ${trace.map((t) => `${mb(t.wasm)}/${mb(t.js)}`).join(', ')}`);
  } finally {
    await context.close();
  }
}

const served = await serve(dist);
const port = Number(new URL(served.url).port);
let browser = null;
try {
  const v1 = tableOf(dist).version;
  let first = 0;
  for (const f of JSON.parse(/const FILES = (.*);/.exec(readFileSync(join(dist, 'sw.js'), 'utf8'))[1]).concat(['sw.js'])) {
    first += statSync(join(dist, f === './' ? 'index.html' : f) + '.br').size;
  }
  figures.push(`first visit downloads ${(first / 1e6).toFixed(2)} MB with Brotli (every file of the version)`);
  browser = await launch();
  await coldFirstFrame(browser, served.url);
  await failedDownload(browser, served.url);
  await lateLevel(browser, served.url);
  if (bench) {
    await phoneFrames(browser, served.url);
    await memoryOverTenLevels(browser, served.url);
  }
  // The ad cases on a page packed with a publisher id.
  const adsDir = join(work, 'ads');
  writeFileSync(join(work, 'ads.json'), JSON.stringify({ webPublisherId: PUBLISHER, webAdTest: 'on' }));
  const packed = pack(adsDir, '--ad-settings', join(work, 'ads.json'));
  check(!packed.includes(PUBLISHER), 'the packer does not print the publisher id');
  const adsServer = await serve(adsDir);
  try {
    await adsInTheGame(browser, adsServer.url, served.url);
    await rewardInTheGame(browser, adsServer.url);
    await adLayer(browser, adsServer.url);
  } finally {
    adsServer.server.kill();
  }
  await browser.close();
  browser = null;
  await installAndOffline(served.url, port, v1);
} finally {
  if (browser) await browser.close();
  served.server.kill();
  rmSync(work, { recursive: true, force: true });
}
for (const f of figures) console.log(`figure: ${f}`);
finish();
