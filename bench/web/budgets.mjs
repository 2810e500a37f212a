// The browser build's budgets, measured in headless Chromium (software WebGL) at 540 x 960:
//   node bench/web/budgets.mjs [--seconds 10] [--scale 1]
// prints the first visit's download (compressed bytes on the wire, the offline worker's fill included),
// the first interactive frame on a warm cache, and the frame rate while the autopilot plays level 1.
// (It uses the browser tests' packages: scripts/setup --web installs them.)
import {serve, launch, phone, waitForState} from '../../tests/web/browser.mjs';

const arg = (name, def) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? Number(process.argv[i + 1]) : def;
};
const seconds = arg('seconds', 10);
const scale = arg('scale', 1);

const server = await serve();
const browser = await launch();
const context = await browser.newContext({viewport: phone, deviceScaleFactor: 1, isMobile: true, hasTouch: true});

// First visit: every response's bytes on the wire, until the worker holds the page for offline use.
let bytes = 0;
const files = {};
context.on('requestfinished', async (request) => {
  const sizes = await request.sizes().catch(() => null);
  if (!sizes) return;
  const n = sizes.responseBodySize + sizes.responseHeadersSize;
  bytes += n;
  const name = new URL(request.url()).pathname.split('/').pop() || 'index.html';
  files[name] = (files[name] || 0) + n;
});
const page = await context.newPage();
await page.goto(server.url);
await waitForState(page, (s) => s.scene === 'GameScene');
await page.waitForFunction(async () => {
  const names = await caches.keys();
  return names.length && (await (await caches.open(names[0])).keys()).length >= 8;
}, null, {timeout: 60000, polling: 250});
await page.waitForTimeout(500);
console.log(`first visit: ${(bytes / 1e6).toFixed(2)} MB on the wire (${Object.entries(files)
  .map(([f, n]) => `${f} ${(n / 1e3).toFixed(0)} kB`).join(', ')})`);

// Warm cache: the page's own clock from the start of its load to the first frame the game drew.
const warm = [];
for (let i = 0; i < 3; i++) {
  await page.goto(server.url);
  await page.waitForFunction(() => furrun.firstFrameMs !== null, null, {timeout: 30000, polling: 20});
  warm.push(await page.evaluate(() => furrun.firstFrameMs));
}
console.log(`first interactive frame, warm cache: ${warm.map((ms) => ms.toFixed(0)).join(', ')} ms`);

// Frame rate: the game's frames per second of the wall clock while the autopilot runs level 1.
const noBanner = encodeURIComponent(JSON.stringify({ads: {bannerLoads: false}}));
await page.goto(`${server.url}?autoplay&scale=${scale}&services=${noBanner}`);
await waitForState(page, (s) => s.scene === 'GameScene');
await page.waitForFunction(() => furrun.events().some((e) => e.event === 'LevelStarted'), null,
  {timeout: 30000, polling: 100});
await page.waitForTimeout(1000);
const a = await page.evaluate(() => [furrun.state().frame, performance.now()]);
await page.waitForTimeout(seconds * 1000);
const b = await page.evaluate(() => [furrun.state().frame, performance.now()]);
const size = await page.evaluate(() => [canvas.width, canvas.height]);
console.log(`frame rate, level 1 running, canvas ${size[0]}x${size[1]} (scale ${scale}): ` +
  `${((b[0] - a[0]) / ((b[1] - a[1]) / 1000)).toFixed(1)} fps over ${seconds} s`);

await browser.close();
server.stop();
