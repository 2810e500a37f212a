// What every browser test shares: the page served from this machine only, and Debian's Chromium at a
// phone's size with touch, drawing WebGL 2 in software (SwiftShader).
import {spawn} from 'node:child_process';
import {createInterface} from 'node:readline';
import {fileURLToPath} from 'node:url';
import path from 'node:path';
import {chromium} from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.FURRUN_WEB_PAGE || path.join(root, 'build-web/page');
export const phone = {width: 540, height: 960};

/// Starts scripts/web-serve on a free loopback port; resolves to {url, stop()}.
export function serve(dir = pageDir) {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(root, 'scripts/web-serve'), [dir, '--host', '127.0.0.1', '--port', '0'],
      {stdio: ['ignore', 'pipe', 'inherit']});
    const lines = createInterface({input: child.stdout});
    lines.once('line', (url) => resolve({url, stop: () => child.kill('SIGTERM')}));
    child.once('exit', (code) => reject(new Error(`web-serve exited (${code}) before listening`)));
  });
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.FURRUN_CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

/// A phone-sized page with touch; `problems` collects console errors and uncaught page errors.
export async function phonePage(browser, options = {}) {
  const context = options.context || await browser.newContext({
    viewport: phone, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const problems = [];
  // Chromium's own note on a synthetic touchcancel (it cannot be cancelled) is not the page's error.
  page.on('console', (m) => {
    if (m.type() === 'error' && !m.text().startsWith('Ignored attempt to cancel a touchcancel')) problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(String(e)));
  return {context, page, problems};
}

/// Waits until the game's state says `predicate` (checked in the page), up to `ms`.
export async function waitForState(page, predicate, ms = 60000) {
  await page.waitForFunction(`window.furrun && furrun.started && (${predicate})(furrun.state())`, null,
    {timeout: ms, polling: 250});
  return page.evaluate(() => furrun.state());
}
