// The game's logic per frame, native against the browser build, on the same level and the same play: the
// autoplay bot with a fixed seed and frame time, for the same number of frames, headless in both (so
// only the logic runs, and a whole run is timed, not single frames on the browser's coarse clock).
// Native and browser runs alternate; the medians are compared. A report, not a test.
//
//   node web/test/logic-time.mjs [--frames N] [--rounds R] [--seed S] [--native EXE] [--dir build/web]
import { spawn } from 'node:child_process';
import { join, resolve } from 'node:path';
import { arg, launch, root, serve } from './page.mjs';

const frames = Number(arg('--frames', '3000'));
const rounds = Number(arg('--rounds', '3'));
const seed = arg('--seed', '7');
const native = resolve(arg('--native', join(root, 'build', 'release', 'src', 'app', 'dustopolis')));
const pageDir = resolve(arg('--dir', join(root, 'build', 'web')));
const dt = '0.0166667';
const flags = { autoplay: null, levels: '0', seed, 'fixed-dt': dt, frames: String(frames), 'frame-times': null };
const summary = /frame times over (\d+) frames: logic ([\d.]+) ms/;

function runNative() {
  const args = ['--headless'];
  for (const [k, v] of Object.entries(flags)) args.push(`--${k}`, ...(v === null ? [] : [v]));
  return new Promise((ok, fail) => {
    const child = spawn(native, [...args, '--log-level', 'info'], { env: { ...process.env, ALSOFT_DRIVERS: 'null' } });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { out += d; });
    child.on('exit', (code) => {
      const m = summary.exec(out);
      if (code !== 0 || !m) return fail(new Error(`native run failed (${code}):\n${out}`));
      ok({ logicMs: Number(m[2]), won: out.split('\n').filter((l) => / won in /.test(l)) });
    });
  });
}

async function runWeb(browser, url) {
  const page = await (await browser.newContext()).newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const query = Object.entries(flags).map(([k, v]) => (v === null ? k : `${k}=${v}`)).join('&');
  await page.goto(`${url}?headless&${query}&log-level=info`);
  await page.waitForFunction(() => globalThis.dustopolis && globalThis.dustopolis.running === false, null,
    { timeout: 0, polling: 200 });
  await page.context().close();
  const m = lines.map((l) => summary.exec(l)).find(Boolean);
  if (!m) throw new Error(`the page printed no frame times:\n${lines.join('\n')}`);
  return { logicMs: Number(m[2]), won: lines.filter((l) => / won in /.test(l)) };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const { server, url } = await serve(pageDir);
const browser = await launch();
const nativeRuns = [], webRuns = [];
try {
  for (let r = 0; r < rounds; r++) {
    nativeRuns.push(await runNative());
    webRuns.push(await runWeb(browser, url));
  }
} finally {
  await browser.close();
  server.kill();
}
const report = (name, runs) => {
  const ms = runs.map((r) => r.logicMs);
  console.log(`${name}: logic ${median(ms).toFixed(3)} ms per frame (median of ${ms.map((x) => x.toFixed(3)).join(', ')})` +
    `; ${runs[0].won.join('; ') || 'no level won'}`);
  return median(ms);
};
const n = report('native', nativeRuns);
const w = report('web   ', webRuns);
console.log(`web / native: ${(w / n).toFixed(2)}x (the first level, bot, seed ${seed}, ${frames} frames of ${dt} s, headless)`);
