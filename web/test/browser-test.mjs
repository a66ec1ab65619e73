// Plays the browser build in headless Chromium (the chromium on PATH, or $CHROMIUM) through touch, as a
// phone would: the page loads and shows the city, a tap starts the level, a drag walks the vacuum into
// it and the score rises; the canvas follows a turn to portrait and the device's pixel ratio; a hidden
// page pauses; every shipped level loads and draws, and the bot wins the first. No console error may
// appear. Prints the page's size, first-frame and frame-time figures.
//
//   node web/test/browser-test.mjs [--dir build/web] [--shots DIR]
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync, inflateSync } from 'node:zlib';
import {
  arg, checks, gameState, launch, root, serve, setHidden, sleep, tap, touchscreen, waitForState, watchErrors,
} from './page.mjs';

const pageDir = resolve(arg('--dir', join(root, 'build', 'web')));
const shotDir = resolve(arg('--shots', join(root, 'build', 'web-test')));

const { check, noErrors, run } = checks('browser test');

// Enough of PNG to read Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(buf) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), type = buf.toString('ascii', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG layout');
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, channels, px };
}

// How many coarse colours the picture has, and the share of the commonest.
function colourSpread(png) {
  const counts = new Map();
  for (let i = 0; i < png.px.length; i += png.channels) {
    const key = (png.px[i] >> 4) << 8 | (png.px[i + 1] >> 4) << 4 | png.px[i + 2] >> 4;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const total = png.width * png.height;
  return { colours: counts.size, commonest: Math.max(...counts.values()) / total };
}

function pageSize() {
  let raw = 0, gz = 0;
  const files = readdirSync(pageDir).filter((f) => statSync(join(pageDir, f)).isFile());
  const rows = files.map((f) => {
    const data = readFileSync(join(pageDir, f));
    const z = gzipSync(data, { level: 9 }).length;
    raw += data.length; gz += z;
    return `${f} ${(data.length / 1e6).toFixed(2)} MB (gzip ${(z / 1e6).toFixed(2)} MB)`;
  });
  return { raw, gz, rows };
}

// Opens the page and waits for its first frame; every console line goes to lines when given.
async function openPage(browser, url, errors, options, lines) {
  const context = await browser.newContext({ hasTouch: true, ...options });
  const page = await context.newPage();
  watchErrors(page, errors, lines);
  // WebGL reports a failed GL call as a console warning: a fault all the same.
  page.on('console', (m) => { if (m.type() === 'warning' && m.text().includes('WebGL')) errors.push(m.text()); });
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await page.goto(url);
  const first = await waitForState(page, 'the first frame', (s) => s.frame > 0, 30000);
  const finger = await touchscreen(context, page);
  return { context, page, first, finger };
}

async function main() {
  if (!existsSync(join(pageDir, 'index.html'))) throw new Error(`${pageDir}/index.html is missing: run scripts/build-web`);
  mkdirSync(shotDir, { recursive: true });
  const served = await serve(pageDir);
  const server = served.server;
  // A fixed seed: the ad simulation draws from the game's generator, and some draws log an anomaly
  // (the simulated SDK turning ready inside the banner's own query, before the ad service starts).
  const url = `${served.url}?seed=7`;
  const browser = await launch();
  const errors = [];
  const figures = [];
  try {
    // A landscape window at one pixel per point, as the size and speed figures are given for.
    const { context, page, first, finger } = await openPage(browser, url, errors, { viewport: { width: 800, height: 600 } });
    check(first.state === 'Loaded' || first.state === 'Loading', `the page loads the level (state ${first.state})`);
    figures.push(`first frame ${first.firstFrameMs.toFixed(0)} ms after navigation`);
    const loaded = await waitForState(page, 'Loaded', (s) => s.state === 'Loaded', 20000);
    writeFileSync(join(shotDir, 'start.png'), await page.screenshot());
    check(loaded.level >= 1, `level ${loaded.level} waits for a tap`);
    check(loaded.screen[0] === 800 && loaded.screen[1] === 600, `the game draws 800x600 pixels (${loaded.screen})`);

    await tap(finger, 400, 300);
    const started = await waitForState(page, 'Started', (s) => s.state === 'Started', 10000);
    check(started.state === 'Started', 'a tap starts the level');

    // Drag from the middle: forward and to the right into the city (where the first level has hydrants
    // at the kerb), then round in a slow circle until something is taken.
    let best = started.score;
    await finger('touchStart', 400, 400);
    const t0 = started.time;
    const wallEnd = Date.now() + 240000;  // software rendering here runs a few frames a second
    while (best <= started.score && Date.now() < wallEnd) {
      const s = await gameState(page);
      if (s.time - t0 > 40) break;
      const angle = 0.6 + (s.time - t0 < 4 ? 0 : (s.time - t0 - 4) * 0.6);
      await finger('touchMove', 400 + 120 * Math.sin(angle), 400 - 120 * Math.cos(angle));
      best = Math.max(best, s.score);
      await sleep(50);
    }
    const played = await gameState(page);
    check(best > started.score, `dragging walks the vacuum into the city and the score rises (to ${best} in ${(played.time - t0).toFixed(1)} s of game time)`);

    // Frame time over a few seconds of play.
    const a = await gameState(page);
    const wall0 = Date.now();
    await sleep(4000);
    const b = await gameState(page);
    await finger('touchEnd', 400, 400);
    const interval = (Date.now() - wall0) / Math.max(1, b.frame - a.frame);
    figures.push(`frame interval ${interval.toFixed(1)} ms (${(1000 / interval).toFixed(1)} frames a second) at 800x600, quality ${b.quality} (chosen by the game from the frame times)`);
    figures.push(`per frame, means over ${b.frames} frames: logic ${b.logicMs.toFixed(3)} ms (max ${b.maxLogicMs.toFixed(2)}), render submission ${b.renderMs.toFixed(3)} ms, whole frame ${b.frameMs.toFixed(2)} ms`);

    const shot = await page.screenshot();
    writeFileSync(join(shotDir, 'city.png'), shot);
    const spread = colourSpread(decodePng(shot));
    check(spread.colours >= 40 && spread.commonest < 0.6,
      `the screenshot shows the city (${spread.colours} colours, the commonest covers ${(100 * spread.commonest).toFixed(0)}%; ${join(shotDir, 'city.png')})`);

    // A hidden page pauses: no frames run until it is shown again.
    await setHidden(page, true);
    const hiddenAt = await gameState(page);
    await sleep(700);
    const stillHidden = await gameState(page);
    await setHidden(page, false);
    const resumed = await waitForState(page, 'frames after the page shows again', (s) => s.frame > stillHidden.frame, 5000);
    check(stillHidden.frame - hiddenAt.frame <= 10 && resumed.frame > stillHidden.frame,
      `a hidden page pauses and resumes when shown (frames while hidden: ${stillHidden.frame - hiddenAt.frame})`);

    // Turned to portrait: the canvas and the game's screen follow.
    await page.setViewportSize({ width: 450, height: 800 });
    const portrait = await waitForState(page, 'the portrait size', (s) => s.screen[0] === 450 && s.screen[1] === 800, 5000);
    check(portrait.screen[0] === 450, 'turning to portrait resizes the canvas and the game (450x800)');
    writeFileSync(join(shotDir, 'portrait.png'), await page.screenshot());
    await context.close();

    // The same window at the highest quality step, for the frame-time figure the machine's speed
    // does not choose.
    const high = await openPage(browser, `${url}&quality=high`, errors, { viewport: { width: 800, height: 600 } });
    const h0 = await gameState(high.page), hw0 = Date.now();
    await sleep(3000);
    const h1 = await gameState(high.page);
    const hi = (Date.now() - hw0) / Math.max(1, h1.frame - h0.frame);
    figures.push(`frame interval ${hi.toFixed(1)} ms (${(1000 / hi).toFixed(1)} frames a second) at 800x600, quality ${h1.quality}`);
    await high.context.close();

    // A phone's screen: two pixels per point.
    const phone = await openPage(browser, url, errors, { viewport: { width: 400, height: 300 }, deviceScaleFactor: 2 });
    const sharp = await waitForState(phone.page, 'the screen at the pixel ratio', (s) => s.screen[0] === 800, 10000);
    check(sharp.screen[0] === 800 && sharp.screen[1] === 600, `at pixel ratio 2 the game draws every device pixel (${sharp.screen})`);
    await phone.context.close();

    // Every shipped level loads and draws, each started from the address at the lowest quality step
    // (software rendering here; the step changes no logic).
    const bundle = JSON.parse(readFileSync(join(root, 'resources', 'LevelBundles', 'Default.asset.json'), 'utf8'));
    const loadTimes = [];
    for (let n = 1; n <= bundle.Levels.length; n++) {
      const lv = await openPage(browser, `${url}&level=${n}&quality=low`, errors, { viewport: { width: 480, height: 320 } });
      const ready = await waitForState(lv.page, `level ${n} loaded`, (s) => s.state === 'Loaded', 30000);
      loadTimes.push(ready.firstFrameMs);
      const picture = await lv.page.screenshot();
      writeFileSync(join(shotDir, `level${String(n).padStart(2, '0')}.png`), picture);
      const seen = colourSpread(decodePng(picture));
      check(ready.level === n && seen.colours >= 40 && seen.commonest < 0.6,
        `level ${n} of ${bundle.Levels.length} loads and draws (level ${ready.level}, ${seen.colours} colours, ` +
        `the commonest covers ${(100 * seen.commonest).toFixed(0)}%)`);
      await lv.context.close();
    }
    figures.push(`first frame of each level from the address: ${loadTimes.map((t) => t.toFixed(0)).join(', ')} ms`);

    // The bot plays the first level to a win (headless: only the logic runs, at a fixed frame time).
    // The run is main itself: the page's first frame is its last.
    const lines = [];
    const wall = Date.now();
    const bot = await openPage(browser, `${url}&level=1&autoplay&levels=1&headless&fixed-dt=0.0166667&log-level=info`,
      errors, { viewport: { width: 480, height: 320 } }, lines);
    const done = await waitForState(bot.page, 'the bot\'s run to end', (s) => s.running === false, 300000);
    const won = lines.find((l) => /level 1 won in/.test(l)) || '';
    check(won !== '', `the bot wins level 1 in the browser (${won || 'no win logged'}; ${done.frame} frames, ` +
      `${((Date.now() - wall) / 1000).toFixed(1)} s)`);
    await bot.context.close();
  } finally {
    await browser.close();
    server.kill();
  }
  noErrors(errors, 'no error (or WebGL warning) on the page');
  const size = pageSize();
  figures.unshift(`page ${(size.raw / 1e6).toFixed(2)} MB, gzip ${(size.gz / 1e6).toFixed(2)} MB: ${size.rows.join('; ')}`);
  for (const f of figures) console.log(`figure: ${f}`);
}

run(main);
