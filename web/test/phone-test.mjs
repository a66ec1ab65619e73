// The page as a phone app, in headless Chromium at a phone's size (390x844 points, pixel ratio 3,
// touch): pause and resume, settings that survive a reload, continuing at the level reached and New
// game, vibration calls (recorded by a stand-in for navigator.vibrate) and safe-area insets faked by
// the page setting safe-insets.
//
//   node web/test/phone-test.mjs [--dir build/web]
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import {
  arg, checks, gameState, launch, root, serve, setHidden, sleep, tap, touchscreen, waitForState, watchErrors,
} from './page.mjs';

const pageDir = resolve(arg('--dir', join(root, 'build', 'web')));
const { check, noErrors, run } = checks('phone test');

const VIEW = { width: 390, height: 844 }, RATIO = 3;
// Where a point of the pause panel is, in CSS pixels: the canvas scales 720x1280 units by the
// geometric mean of the two ratios, and the panel's buttons sit at these heights above the middle
// (its rows stacked, the Vibration row among them, since this phone vibrates).
const BUTTONS = { resume: 160, music: 56, newGame: -256 };
function panelPoint(name) {
  const scale = Math.sqrt((VIEW.width * RATIO / 720) * (VIEW.height * RATIO / 1280));
  return { x: VIEW.width / 2, y: VIEW.height / 2 - BUTTONS[name] * scale / RATIO };
}

async function main() {
  if (!existsSync(join(pageDir, 'page', 'phone.js'))) throw new Error(`${pageDir}/page/phone.js is missing: run scripts/build-web`);
  const served = await serve(pageDir);
  const browser = await launch();
  const errors = [];
  try {
    const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: RATIO, hasTouch: true, isMobile: true });
    // A phone that can vibrate: the calls are kept for the checks.
    await context.addInitScript(() => {
      globalThis.__vibrations = [];
      navigator.vibrate = (p) => { globalThis.__vibrations.push(p); return true; };
    });
    const page = await context.newPage();
    watchErrors(page, errors);
    const finger = await touchscreen(context, page);
    const press = (p) => tap(finger, p.x, p.y, 120);
    const base = `${served.url}?seed=7&quality=low`;
    const open = async (query) => {
      await page.goto(base + query);
      return waitForState(page, 'Loaded', (s) => s.state === 'Loaded', 60000);
    };

    const first = await open('&safe-insets=47,0,34,0');
    check(first.insets.join() === [0, 47 * RATIO, 0, 34 * RATIO].join(),
      `the page hands the faked safe-area insets to the game in canvas pixels (${first.insets})`);
    await press({ x: VIEW.width / 2, y: VIEW.height * 0.7 });
    await waitForState(page, 'Started', (s) => s.state === 'Started', 20000);

    await page.keyboard.press('Space');  // the development key: an upgrade, felt as a pattern
    // The key is read on the next frame, and frames are slow on a small machine: poll, do not sleep.
    const pattern = (b) => b.some((p) => Array.isArray(p) && p.length > 1);
    let buzzes = [];
    for (const end = Date.now() + 15000; Date.now() < end && !pattern(buzzes); await sleep(100))
      buzzes = await page.evaluate(() => globalThis.__vibrations);
    check(pattern(buzzes), `an upgrade vibrates a pattern (${JSON.stringify(buzzes)})`);

    await page.keyboard.press('Escape');
    const paused = await waitForState(page, 'the pause', (s) => s.paused, 15000);
    let still = paused;
    for (const end = Date.now() + 15000; Date.now() < end && still.frame <= paused.frame + 1; await sleep(100))
      still = await gameState(page);
    check(still.frame > paused.frame && still.time === paused.time,
      `Escape pauses: frames go on (${still.frame - paused.frame}) but game time stands at ${paused.time}`);
    await press(panelPoint('music'));
    // Frames are slow under software rendering at this size: wait for the game to take the tap.
    let stored = null;
    for (const end = Date.now() + 15000; Date.now() < end && !/"music":false/.test(stored || ''); await sleep(100))
      stored = await page.evaluate(() => localStorage.getItem('dustopolis.settings'));
    check(/"music":false/.test(stored || ''), `Music off is stored in local storage (${stored})`);
    await press(panelPoint('resume'));
    const resumed = await waitForState(page, 'the resume', (s) => !s.paused, 15000);
    let later = resumed;
    for (const end = Date.now() + 15000; Date.now() < end && !(later.time > resumed.time); await sleep(100))
      later = await gameState(page);
    check(later.time > resumed.time, `Resume lets game time run again (${resumed.time} -> ${later.time})`);

    // A hidden page pauses too, and comes back paused. The page's state is published by frames, so the
    // check waits for frames after the page shows again, not for frames that ran before it was hidden.
    const beforeHiding = await gameState(page);
    await setHidden(page, true);
    await sleep(300);
    await setHidden(page, false);
    const back = await waitForState(page, 'frames after showing again', (s) => s.frame > beforeHiding.frame + 5, 30000);
    check(back.paused, 'a page sent to the background comes back paused');

    // Continue where the player left off, and New game.
    await open('&level=3');
    await sleep(1200);  // the page notes the level every half second
    const again = await open('');
    check(again.level === 3, `a reload without a level continues at the level reached (level ${again.level})`);
    const kept = await page.evaluate(() => localStorage.getItem('dustopolis.settings'));
    check(kept === stored, `the settings survive the reload (${kept})`);
    await page.keyboard.press('Escape');
    await waitForState(page, 'the pause', (s) => s.paused, 15000);
    await press(panelPoint('newGame'));
    const fresh = await waitForState(page, 'level 1', (s) => s.level === 1 && s.state === 'Loaded' && !s.paused, 20000);
    check(fresh.level === 1, 'New game goes back to level 1');
    await sleep(1200);
    const over = await open('');
    check(over.level === 1, `after New game a reload starts at level 1 (level ${over.level})`);

    // Where the browser cannot vibrate (iPhone Safari), nothing is asked of it.
    const plain = await browser.newContext({ viewport: VIEW, deviceScaleFactor: RATIO, hasTouch: true });
    await plain.addInitScript(() => { delete Navigator.prototype.vibrate; });
    const p2 = await plain.newPage();
    p2.on('pageerror', (e) => errors.push(String(e)));
    await p2.goto(base);
    const none = await waitForState(p2, 'Loaded', (s) => s.state === 'Loaded', 60000);
    check(none.state === 'Loaded', 'a browser without the Vibration API plays all the same');
    await plain.close();
    await context.close();
  } finally {
    await browser.close();
    served.server.kill();
  }
  noErrors(errors);
}

run(main);
