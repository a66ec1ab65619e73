// What the browser test and the logic-time report share: the page's server and a headless Chromium.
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
