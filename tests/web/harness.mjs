// The browser side of the web test: the built page served on loopback, a real Chromium
// as a phone (390 x 844, three device pixels to one, touch only), touches aimed through
// the game's own probe (hs_web_probe reads where a widget is; it never drives the game).
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const site = process.env.HS_WEB_SITE || join(root, 'build-web/site');
export const shots = process.env.HS_WEB_SHOTS || join(root, 'build-web/shots');

function findChromium() {
  if (process.env.HS_CHROMIUM) return process.env.HS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (set HS_CHROMIUM)');
}

// The page's server on a free loopback port; answers it and the address.
export async function startServer() {
  const server = spawn(process.execPath, [join(root, 'web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((ok, fail) => {
    server.stdout.on('data', (d) => { const m = /(http:\/\/localhost:\d+\/)/.exec(String(d)); if (m) ok(m[1]); });
    server.on('exit', (code) => fail(new Error(`server exited ${code}`)));
  });
  return { server, url };
}

export async function launchPhone() {
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
  });
  return { browser, context };
}

// One page of the game with everything the browser said collected.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.problems = [];   // console errors and uncaught exceptions
    this.gameLog = [];
    page.on('console', (m) => {
      if (m.type() === 'error') this.problems.push(`console error: ${m.text()}`);
      else this.gameLog.push(m.text());
    });
    page.on('pageerror', (e) => this.problems.push(`page error: ${e.message}`));
  }
  static async open(context, url) {
    const g = new GamePage(await context.newPage());
    g.cdp = await context.newCDPSession(g.page);
    await g.load(url);
    return g;
  }
  async load(url) {
    const t0 = Date.now();
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.hsReady === true, null, { timeout: 60000 });
    this.readyMs = Date.now() - t0;
  }
  async reload() {
    const t0 = Date.now();
    await this.page.reload();
    await this.page.waitForFunction(() => window.hsReady === true, null, { timeout: 60000 });
    this.readyMs = Date.now() - t0;
  }
  probe(query) {
    return this.page.evaluate((q) => Module.hsProbe(q), query);
  }
  // Design-canvas pixels (1080 x 1920, the game's letterbox) to the page's pixels.
  async toPage(p) {
    const { w, h } = await this.page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
    const s = Math.min(w / 1080, h / 1920);
    return { x: (w - 1080 * s) / 2 + p.x * s, y: (h - 1920 * s) / 2 + p.y * s };
  }
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
  }
  async tapAt(canvasPoint) {
    const p = await this.toPage(canvasPoint);
    await this.touch('touchStart', [p]);
    await this.page.waitForTimeout(40);
    await this.touch('touchEnd', []);
    await this.page.waitForTimeout(60);
  }
  // A finger pressed at `from`, drawn to `to` over `ms`, lifted there.
  async drag(from, to, ms = 350, steps = 12) {
    const a = await this.toPage(from), b = await this.toPage(to);
    await this.touch('touchStart', [a]);
    for (let i = 1; i <= steps; ++i) {
      await this.page.waitForTimeout(ms / steps);
      await this.touch('touchMove', [{ x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps }]);
    }
    await this.touch('touchEnd', []);
    await this.page.waitForTimeout(60);
  }
  async until(what, test, ms = 15000) {
    const end = Date.now() + ms;
    let last;
    while (Date.now() < end) {
      last = await test();
      if (last) return last;
      await this.page.waitForTimeout(50);
    }
    throw new Error(`waited ${ms} ms for ${what}`);
  }
  async widget(path, ms) {
    return this.until(`${path} to show`, async () => { const w = await this.probe(`widget ${path}`); return w.visible && w.centre ? w : null; }, ms);
  }
  async tap(path) {
    const w = await this.widget(path);
    await this.page.waitForTimeout(150);  // fades and the loading screen let go of touches
    await this.tapAt(w.centre);
  }
  async screenshot(name) {
    mkdirSync(shots, { recursive: true });
    await this.page.screenshot({ path: join(shots, name) });
  }
  // The page hidden as when the phone switches apps (visibilitychange with hidden set).
  async setHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }
}
