// What the browser tests and the logic-time report share: the page's server, a headless Chromium, and
// the checks, waits and touches the tests drive the page with.
import { spawn, execFileSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

/// The value after a command-line flag, or fallback.
export function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

/// The chromium on PATH (or $CHROMIUM): playwright-core never downloads one.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/bootstrap web installs it, or set CHROMIUM)');
}

/// web/serve.py on 127.0.0.1 and the given port (default: one the system picks); resolves with {server, url}.
export function serve(pageDir, port = 0) {
  return new Promise((ok, fail) => {
    const server = spawn('python3', [join(root, 'web', 'serve.py'), '--port', String(port), '--dir', pageDir],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /^(http:\/\/\S+)\n/.exec(out);
      if (m) ok({ server, url: m[1] });
    });
    server.on('exit', (code) => fail(new Error(`web/serve.py ended (${code})`)));
  });
}

/// Headless Chromium with WebGL 2 in software (SwiftShader) and nothing that reaches for the network.
export function launch() {
  return chromium.launch(launchOptions());
}

/// The same with a profile in dir that keeps its service workers and caches (an incognito context is
/// never installable).
export function launchPersistent(dir, options) {
  return chromium.launchPersistentContext(dir, { ...launchOptions(), ...options });
}

function launchOptions() {
  return {
    executablePath: findChromium(),
    headless: true,
    // Chromium's sandbox cannot start as root; for anyone else it stays on.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required',
      // A closed network: no background connections to wait for.
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--disable-features=MediaRouter,OptimizationHints',
    ],
  };
}

/// Counts failed checks and prints each as it goes; finish() ends the process with the verdict, run(main)
/// does after main, and an exception out of main fails the test with its message.
export function checks(name) {
  let failures = 0;
  const check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures++;
    return ok;
  };
  const finish = () => {
    if (failures) {
      console.log(`${name}: ${failures} check(s) failed`);
      process.exit(1);
    }
    console.log(`${name}: passed`);
  };
  return {
    check,
    finish,
    /// The check that nothing in errors was logged, listing what was.
    noErrors: (errors, what = 'no error on the page') =>
      check(errors.length === 0, `${what}${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`),
    run: (main) => main().then(finish, (e) => {
      console.error(`${name}: ${e.message}`);
      process.exit(1);
    }),
  };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// What the game publishes on the page each frame, or null before its first frame.
export const gameState = (page) => page.evaluate(() => globalThis.dustopolis || null);

/// Polls test() until it gives something truthy and resolves with that; throws after timeoutMs.
export async function until(what, test, timeoutMs, stepMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(stepMs);
  }
}

/// Waits until the game's published state passes test and resolves with it; the timeout names the last
/// state seen.
export async function waitForState(page, what, test, timeoutMs) {
  let last = null;
  try {
    return await until(what, async () => {
      last = await gameState(page);
      return last && test(last) ? last : null;
    }, timeoutMs, 50);
  } catch (e) {
    throw new Error(`${e.message}; last state ${JSON.stringify(last)}`);
  }
}

/// One finger on the page through the DevTools protocol, as a phone's touch screen sends it:
/// finger('touchStart' | 'touchMove' | 'touchEnd', x, y) in CSS pixels.
export async function touchscreen(context, page) {
  const cdp = await context.newCDPSession(page);
  return (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

/// A tap: down, held for holdMs, and up.
export async function tap(finger, x, y, holdMs = 0) {
  await finger('touchStart', x, y);
  if (holdMs) await sleep(holdMs);
  await finger('touchEnd', x, y);
}

/// Tells the page it was hidden (sent to the background) or shown again.
export function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

/// Collects the page's console errors and uncaught exceptions into errors (and every console line into
/// lines when given).
export function watchErrors(page, errors, lines = null) {
  page.on('console', (m) => {
    if (lines) lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
}
