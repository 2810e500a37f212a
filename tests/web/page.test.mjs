// The browser build in Debian's Chromium at a phone's size with touch: it boots, plays, keeps the
// player's progress across a reload, a closed tab and a crash, plays offline, draws what the desktop
// draws, and has every caption's glyphs.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, writeFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {serve, launch, phonePage, waitForState, root, phone} from './browser.mjs';

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const nativeGame = process.env.FURRUN_NATIVE || path.join(root, 'build/app/furrun');

// Lines the game printed (stdout) that match `re`, once there is one.
async function printed(page, re, ms) {
  await page.waitForFunction((source) => furrun.out.some((l) => new RegExp(source).test(l)), re.source,
    {timeout: ms, polling: 250});
  return page.evaluate((source) => furrun.out.filter((l) => new RegExp(source).test(l)), re.source);
}

// Waits until every write the game made has reached IndexedDB.
async function flushed(page) {
  await page.waitForFunction(() => !furrun.storage().running, null, {timeout: 10000, polling: 50});
}

test('boots to the main scene with no error, the event log readable from the page', {timeout: 120000}, async () => {
  const {context, page, problems} = await phonePage(browser);
  await page.goto(server.url + '?no-worker');
  const state = await waitForState(page, (s) => s.scene === 'GameScene' && s.frame > 60);
  assert.equal(state.level, 0);
  const events = await page.evaluate(() => furrun.events());
  for (const [service, event] of [['publisher', 'Initialize'], ['publisher', 'Ready'],
    ['analytics', 'RemoteConfigsReady'], ['ads', 'LoadBanner']]) {
    assert.ok(events.some((e) => e.service === service && e.event === event), `${service} ${event} in the log`);
  }
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepEqual(size, [phone.width, phone.height]);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a tap on the track starts the run; fingers come and go, a cancelled touch lifts', {timeout: 120000}, async () => {
  const {context, page, problems} = await phonePage(browser);
  await page.goto(server.url + '?no-worker');
  await waitForState(page, (s) => s.scene === 'GameScene' && s.frame > 90);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  // Two fingers at once, then the system takes them (a cancelled touch).
  // (The main scene tracks one finger at a time: the second is ignored until both are up.)
  await touch('touchStart', [{x: 200, y: 600, id: 1}, {x: 340, y: 620, id: 2}]);
  await waitForState(page, (s) => s.fingers === 1, 5000);
  await touch('touchMove', [{x: 220, y: 600, id: 1}, {x: 340, y: 640, id: 2}]);
  await touch('touchEnd', [{x: 220, y: 600, id: 1}]);
  await touch('touchStart', [{x: 250, y: 500, id: 3}]);
  await waitForState(page, (s) => s.fingers === 1, 5000);
  await touch('touchCancel', []);
  await waitForState(page, (s) => s.fingers === 0, 5000);
  // A plain tap starts the run.
  await page.touchscreen.tap(270, 560);
  await page.waitForFunction(() => furrun.events().some((e) => e.service === 'publisher' && e.event === 'LevelStarted'),
    null, {timeout: 10000, polling: 100});
  const started = await page.evaluate(() => furrun.events().find((e) => e.event === 'LevelStarted'));
  assert.equal(started.level, 1);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the autopilot wins level 1, the settlement pays, and the progress survives reload, closed tab and crash',
  {timeout: 480000}, async () => {
    const context = await browser.newContext({viewport: phone, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    const {page, problems} = await phonePage(browser, {context});
    await page.goto(server.url + '?no-worker&autoplay&autoplay-levels=1&print-profile');
    // The first level, id 0.
    const [line] = await printed(page, /^autoplay level 0: /, 240000);
    assert.match(line, /won/);
    const [, before, after] = line.match(/gold (\d+) -> \d+ at the panel -> (\d+)/).map(Number);
    assert.ok(after > before, `the settlement pays: ${line}`);
    const won = await waitForState(page, (s) => s.level === 1, 10000);
    assert.equal(won.gold, after);
    await flushed(page);

    const expectLevel2 = async (p, how) => {
      const s = await waitForState(p, (st) => st.scene === 'GameScene' && st.frame > 30, 60000);
      assert.equal(s.level, 1, `${how}: level 2 (id 1)`);
      assert.equal(s.gold, won.gold, `${how}: the same gold`);
    };
    await page.goto(server.url + '?no-worker');
    await expectLevel2(page, 'reload');
    await page.screenshot({path: path.join(process.env.FURRUN_SHOTS || tmpdir(), 'web-level2-after-reload.png')});

    await page.close();
    const {page: reopened, problems: more} = await phonePage(browser, {context});
    await reopened.goto(server.url + '?no-worker');
    await expectLevel2(reopened, 'closed tab');

    // A crash keeps what was flushed before it.
    await flushed(reopened);
    const cdp = await context.newCDPSession(reopened);
    // The crashed page never answers: give it a moment instead.
    await Promise.race([cdp.send('Page.crash').catch(() => {}), new Promise((done) => setTimeout(done, 3000))]);
    const {page: afterCrash, problems: evenMore} = await phonePage(browser, {context});
    await afterCrash.goto(server.url + '?no-worker');
    await expectLevel2(afterCrash, 'crash');
    assert.deepEqual([...problems, ...more, ...evenMore], []);
    await context.close();
  });

test('installable and offline: the worker keeps every file, the page boots with no network', {timeout: 120000}, async () => {
  const {context, page, problems} = await phonePage(browser);
  await page.goto(server.url);
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null, null, {timeout: 30000});
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    const cache = names.length ? await caches.open(names[0]) : null;
    return cache && (await cache.keys()).length >= 8;
  }, null, {timeout: 30000, polling: 250});
  await context.setOffline(true);
  await page.reload();
  await waitForState(page, (s) => s.scene === 'GameScene' && s.frame > 30);
  assert.deepEqual(problems, []);
  await context.close();
});

// Per-pixel difference of two PNGs of the same size, decoded by the browser.
async function compare(page, a, b) {
  return page.evaluate(async ([a64, b64]) => {
    const decode = async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await decode(a64), await decode(b64)];
    if (x.width !== y.width || x.height !== y.height) return {size: [x.width, x.height, y.width, y.height]};
    let sum = 0;
    let far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
        Math.abs(x.data[i + 2] - y.data[i + 2]));
      sum += d;
      if (d > 64) far++;
    }
    const pixels = x.data.length / 4;
    return {mean: sum / pixels, farShare: far / pixels};
  }, [a.toString('base64'), b.toString('base64')]);
}

// The tolerance: the two builds differ in their rasterisers (Mesa's llvmpipe, SwiftShader) and in the
// float maths of two compilers, so edges and fur strands move by a pixel; the scene must not.
const kMeanTolerance = 6;    // mean of each pixel's largest channel difference, 0..255
const kFarShareTolerance = 0.04;  // share of pixels off by more than 64 in some channel

test('level 1 at frame 150 looks as the desktop build draws it', {timeout: 180000}, async (t) => {
  const dir = mkdtempSync(path.join(tmpdir(), 'furrun-shot-'));
  t.after(() => rmSync(dir, {recursive: true, force: true}));
  const desktop = path.join(dir, 'desktop.png');
  execFileSync(nativeGame, ['--screenshot', desktop, '--at-frame', '150', '--window', '540x960',
    '--data-dir', path.join(dir, 'data')], {stdio: 'ignore', env: {...process.env, DISPLAY: ''}});
  const {context, page, problems} = await phonePage(browser);
  await page.goto(server.url + '?no-worker&shot=150');
  await page.waitForFunction(() => furrun.screenshot() !== null, null, {timeout: 60000, polling: 250});
  const web = Buffer.from(await page.evaluate(() => Array.from(furrun.screenshot())));
  if (process.env.FURRUN_SHOTS) {
    writeFileSync(path.join(process.env.FURRUN_SHOTS, 'web-level1-frame150.png'), web);
    writeFileSync(path.join(process.env.FURRUN_SHOTS, 'desktop-level1-frame150.png'), readFileSync(desktop));
  }
  const diff = await compare(page, web, readFileSync(desktop));
  t.diagnostic(`difference: ${JSON.stringify(diff)}`);
  assert.ok(!diff.size, `sizes differ: ${diff.size}`);
  assert.ok(diff.mean <= kMeanTolerance, `mean difference ${diff.mean}`);
  assert.ok(diff.farShare <= kFarShareTolerance, `share of far pixels ${diff.farShare}`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the packed font has a glyph for every caption character', {timeout: 120000}, async (t) => {
  const {context, page} = await phonePage(browser);
  await page.goto(server.url + '?no-worker');
  await waitForState(page, (s) => s.frame > 1);
  const font = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/fonts/ui.ttf'))));
  await context.close();
  const dir = mkdtempSync(path.join(tmpdir(), 'furrun-font-'));
  t.after(() => rmSync(dir, {recursive: true, force: true}));
  writeFileSync(path.join(dir, 'ui.ttf'), font);
  const out = execFileSync(path.join(root, 'scripts/web-font'), ['--check', path.join(dir, 'ui.ttf')],
    {encoding: 'utf8'});
  assert.match(out, /covers all \d+ caption characters/);
});
