// Replays between the page and the desktop: the page plays the recorded replays of tests/data/replays
// (recorded by the native GCC build) hash for hash; the bot's play of level 1 recorded in the page
// replays natively with every hash matching in the GCC and the clang builds; and the "Save replay"
// button hands over a windowed touch play that replays natively too.
//
//   node web/test/replay-test.mjs [--dir build/web] [--native build/ci] [--clang build/clang]
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { arg, checks, launch, root, serve, sleep, tap, touchscreen, until, watchErrors } from './page.mjs';

const pageDir = resolve(arg('--dir', join(root, 'build', 'web')));
const outDir = join(root, 'build', 'web-test');
const replays = join(root, 'tests', 'data', 'replays');

// The native games: the CI build when there is one (./test under CI makes it), else the release build.
function nativeGame(flag, presets) {
  const given = arg(flag, null);
  for (const p of given ? [given] : presets) {
    const exe = resolve(root, p.includes('/') ? p : join('build', p), 'src', 'app', 'dustopolis');
    if (existsSync(exe)) return exe;
  }
  return null;
}
const natives = [['GCC', nativeGame('--native', ['ci', 'release'])], ['clang', nativeGame('--clang', ['clang'])]];

const { check, noErrors, run } = checks('replay test');

// Waits until read(), run in the page, gives something truthy.
const waitFor = (page, what, read, timeoutMs) => until(what, () => page.evaluate(read), timeoutMs);

async function open(browser, url, errors, options = {}) {
  const context = await browser.newContext({ hasTouch: true, acceptDownloads: true, viewport: { width: 480, height: 320 },
    ...options });
  const page = await context.newPage();
  watchErrors(page, errors);
  return { context, page };
}

// Plays a replay file with a native game; its one output line, or what went wrong. A build of another
// commit (or of changed sources) refuses the page's recording; then it is played anyway, and the line
// says so: from one clean checkout, as in CI, every build is the same build.
function playNatively(exe, file) {
  const recordedBy = /^build (\S+)$/m.exec(readFileSync(file, 'utf8'))[1];
  const ours = /\(build (\S+)\)/.exec(execFileSync(exe, ['--version'], { encoding: 'utf8' }))[1];
  const forced = recordedBy === ours ? [] : ['--force-replay'];
  try {
    const out = execFileSync(exe, ['--headless', '--log-level', 'error', '--replay', file, ...forced],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
    return { ok: true, line: forced.length ? `${out} (forced: recorded by build ${recordedBy}, this is ${ours})` : out };
  } catch (e) {
    return { ok: false, line: `${(e.stderr || '').trim()} ${(e.stdout || '').trim()}`.trim() };
  }
}

function checkNatively(file, what) {
  for (const [name, exe] of natives) {
    if (!exe) { check(false, `${what}: no ${name} build to replay it with`); continue; }
    const r = playNatively(exe, file);
    check(r.ok && /all \d+ state hashes match/.test(r.line), `${what} replays in the ${name} build: ${r.line}`);
  }
}

async function main() {
  if (!existsSync(join(pageDir, 'index.html'))) throw new Error(`${pageDir}/index.html is missing: run scripts/build-web`);
  mkdirSync(outDir, { recursive: true });
  // The recorded replays, where the page's server can hand them out.
  mkdirSync(join(pageDir, 'replays'), { recursive: true });
  const names = readdirSync(replays).filter((f) => f.endsWith('.replay'))
    .sort((a, b) => statSync(join(replays, b)).size - statSync(join(replays, a)).size);
  for (const f of names) copyFileSync(join(replays, f), join(pageDir, 'replays', f));

  const served = await serve(pageDir);
  const browser = await launch();
  const errors = [];
  try {
    // Every recorded replay in the page, headless (the whole run is main itself), a few at a time. Their
    // build is an older commit's: only the resources must match.
    const wall = Date.now();
    const queue = [...names];
    await Promise.all([0, 1, 2].map(async () => {
      for (let f; (f = queue.shift());) {
        const { context, page } = await open(browser, '', errors);
        await page.goto(`${served.url}?replay=replays/${f}&force-replay&headless&log-level=error`);
        const r = await waitFor(page, `${f} to end`, () => globalThis.dustopolisReplayResult, 300000);
        check(r.status === 'matched', `the page plays ${f}: ${r.status}, ${r.matched} state hashes over ${r.frames} frames` +
          (r.mismatch ? ` (${r.mismatch})` : ''));
        await context.close();
      }
    }));
    console.log(`figure: the page played ${names.length} replays in ${((Date.now() - wall) / 1000).toFixed(1)} s`);

    // The bot's play of level 1, recorded in the page; the page offers the recording when the run ends.
    {
      const { context, page } = await open(browser, '', errors);
      const offered = page.waitForEvent('download', { timeout: 300000 });
      await page.goto(`${served.url}?seed=7&level=1&autoplay&levels=1&headless&fixed-dt=0.016666668&record&log-level=error`);
      const file = join(outDir, 'bot-level1.replay');
      await (await offered).saveAs(file);
      checkNatively(file, 'the bot\'s level 1 recorded in the page');
      await context.close();
    }

    // A short touch play, windowed at a size of its own, with sound, saved with the page's button: the
    // recording holds the screen it laid its interface out for, and what the game heard is its own clock,
    // so the desktop plays it hash for hash too.
    {
      const [w, h] = [960, 540];
      const { context, page } = await open(browser, '', errors, { viewport: { width: w, height: h } });
      await page.goto(`${served.url}?seed=7&record`);
      await waitFor(page, 'the first frame', () => globalThis.dustopolis && globalThis.dustopolis.frame > 0, 30000);
      const finger = await touchscreen(context, page);
      await waitFor(page, 'the level', () => globalThis.dustopolis.state === 'Loaded', 20000);
      await tap(finger, w / 2, h / 2);
      await finger('touchStart', w / 2, h / 2 + 60);
      const last = (await page.evaluate(() => globalThis.dustopolis.frame)) + 150;
      for (let i = 0; (await page.evaluate(() => globalThis.dustopolis.frame)) < last; ++i) {
        await finger('touchMove', w / 2 + 120 * Math.sin(i * 0.2), h / 2 + 60 - 120 * Math.cos(i * 0.2));
        await sleep(50);
      }
      await finger('touchEnd', w / 2, h / 2 + 60);
      const offered = page.waitForEvent('download', { timeout: 60000 });
      await page.click('#save-replay');
      const file = join(outDir, 'touch.replay');
      await (await offered).saveAs(file);
      const text = readFileSync(file, 'utf8');
      check(/^platform wasm32\//m.test(text) && /^\d+ end [0-9a-f]{16} /m.test(text),
        'the Save replay button hands over the play so far, naming the platform that recorded it');
      check(new RegExp(`^screen ${w}x${h}$`, 'm').test(text) && /^network [0-2]$/m.test(text),
        `the recording holds the page's screen and network: ${text.split('\n').filter((l) => /^(screen|vibration|network|safe-insets) /.test(l)).join(', ')}`);
      checkNatively(file, 'a windowed touch play recorded in the page');
      await context.close();
    }
  } finally {
    await browser.close();
    served.server.kill();
  }
  noErrors(errors);
}

run(main);
