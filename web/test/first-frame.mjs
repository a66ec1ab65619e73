// The release page's first frame under a slow phone network (about 1.6 Mbit/s down, 150 ms latency) and
// a four times slower CPU, cold (nothing cached) and warm (from the service worker), several runs each,
// with the median; and the same unthrottled, where the CPU's share shows. A benchmark, not a test.
//
//   node web/test/first-frame.mjs [--dist dist/web] [--runs 3] [--port 0]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { arg, launch, launchPersistent, root, serve } from './page.mjs';

const dist = resolve(arg('--dist', join(root, 'dist', 'web')));
const runs = Number(arg('--runs', '3'));
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function firstFrame(page) {
  const end = Date.now() + 180000;
  for (;;) {
    const s = await page.evaluate(() => globalThis.dustopolis || null).catch(() => null);
    if (s && s.frame > 0) return s.firstFrameMs;
    if (Date.now() > end) throw new Error('no first frame in 180 s');
    await sleep(25);
  }
}

async function throttle(context, page, slow) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (!slow) return;
  await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
}

// The timed visit: a new page of the context, throttled before it navigates.
async function timedVisit(context, url, slow) {
  const page = await context.newPage();
  await throttle(context, page, slow);
  await page.goto(url, { waitUntil: 'commit' });
  return await firstFrame(page);
}

async function cold(browser, url, slow) {
  const context = await browser.newContext(PHONE);
  try {
    return await timedVisit(context, url, slow);
  } finally {
    await context.close();
  }
}

// One visit installs the service worker and its cache; the timed visit is a new page of that profile.
async function warm(url, slow, work) {
  const dir = mkdtempSync(join(work, 'profile-'));
  const context = await launchPersistent(dir, PHONE);
  try {
    const first = await context.newPage();
    await first.goto(url);
    await firstFrame(first);
    await first.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 600 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    });
    await first.close();
    // A start from the home screen is a fresh page: the closed page's teardown is not part of it.
    await sleep(3000);
    return await timedVisit(context, url, slow);
  } finally {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const work = mkdtempSync(join(process.env.TEST_TMPDIR || tmpdir(), 'first-frame-'));
const served = await serve(dist, Number(arg('--port', '0')));
const browser = await launch();
try {
  for (const slow of [true, false]) {
    const label = slow ? 'slow 4G and 4x CPU' : 'unthrottled';
    const c = [], w = [];
    for (let i = 0; i < runs; i++) {
      c.push(await cold(browser, served.url, slow));
      w.push(await warm(served.url, slow, work));
    }
    const list = (xs) => xs.map((x) => x.toFixed(0)).join(', ');
    console.log(`figure: cold first frame, ${label}: median ${median(c).toFixed(0)} ms (${list(c)})`);
    console.log(`figure: warm first frame from the service worker, ${label}: median ${median(w).toFixed(0)} ms (${list(w)})`);
  }
} finally {
  await browser.close();
  served.server.kill();
  rmSync(work, { recursive: true, force: true });
}
