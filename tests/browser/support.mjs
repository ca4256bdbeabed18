// What the browser tests share: the page served from a folder of its own, Debian's Chromium and
// Firefox ESR, the native headless host, and PNG pictures read back to their palette and pixels.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.MARVOLANTICA_SITE || path.join(root, 'build-browser/site');
export const headless = process.env.MARVOLANTICA_HEADLESS || path.join(root, 'build/marvolantica-headless');
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
// The data files' names, in the loader's order, from their one home.
export const dataFiles = [
  ...fs.readFileSync(path.join(root, 'cmake/data_files.cmake'), 'utf8').matchAll(/^set\(MARVOLANTICA_\w+_FILE (\S+)\)/gm),
].map((match) => match[1]);

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// The built page copied to a fresh folder, so that it is shown working away from the build.
export function copySite() {
  const dir = tempDir('marvolantica-site-');
  for (const name of fs.readdirSync(siteDir)) fs.copyFileSync(path.join(siteDir, name), path.join(dir, name));
  return dir;
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.script': 'text/plain', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };

// A static server on the loopback address, on a free port.
export async function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// `appUrl`: the page opened as an installed app is (its display mode standalone, no browser UI).
export async function launchChromium(appUrl = null) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (appUrl) args.push('--app=' + appUrl);
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const userDataDir = tempDir('marvolantica-chromium-');
  const browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args, userDataDir,
    protocolTimeout: 600000 });
  return { browser, userDataDir };
}

// Debian's Firefox ESR, driven over WebDriver BiDi.
export const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';
export async function launchFirefox() {
  const userDataDir = tempDir('marvolantica-firefox-');
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefoxPath, headless: true, userDataDir,
    protocolTimeout: 600000 });
  return { browser, userDataDir };
}

// A new page whose console errors, page errors and failed requests are collected.
export async function openPage(browser, problems) {
  return watchPage(await browser.newPage(), problems);
}
export function watchPage(page, problems) {
  page.on('console', (message) => { if (message.type() === 'error') problems.push('console: ' + message.text()); });
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('requestfailed', (request) => problems.push('request failed: ' + request.url()));
  return page;
}

// marvolantica-headless on a script in a folder with the data files (the game's, or those of
// `dataDir`); the files the script wrote.
export function runNative(scriptText, outputs, clock = 0, dataDir = path.join(root, 'data')) {
  const dir = tempDir('marvolantica-native-');
  for (const name of dataFiles) fs.copyFileSync(path.join(dataDir, name), path.join(dir, name));
  for (const output of outputs) fs.mkdirSync(path.dirname(path.join(dir, output)), { recursive: true });
  fs.writeFileSync(path.join(dir, 'run.script'), scriptText);
  const run = spawnSync(headless, ['--script', 'run.script', '--clock', String(clock)], { cwd: dir, encoding: 'utf8' });
  const files = {};
  for (const output of outputs) {
    const file = path.join(dir, output);
    if (fs.existsSync(file)) files[output] = fs.readFileSync(file);
  }
  fs.rmSync(dir, { recursive: true, force: true });
  return { status: run.status, message: (run.stderr || '').trim(), files };
}

// The files a script's shot and text commands name, as the headless host reads its lines.
export function scriptOutputs(scriptText) {
  const outputs = [];
  for (const line of scriptText.split('\n')) {
    const words = line.trim().split(/\s+/);
    if ((words[0] === 'shot' || words[0] === 'text') && words.length === 2) outputs.push(words[1]);
  }
  return outputs;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// A PNG's header, palette and unfiltered pixel rows: what it shows, whatever its compression.
// A chunk whose CRC is wrong, or image data that does not inflate, is an error.
export function decodePng(bytes) {
  if (bytes.subarray(0, 8).toString('binary') !== '\x89PNG\r\n\x1a\n') throw new Error('not a PNG');
  let at = 8;
  let header = null, palette = Buffer.alloc(0);
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('binary');
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (crc32(bytes.subarray(at + 4, at + 8 + length)) !== bytes.readUInt32BE(at + 8 + length)) {
      throw new Error(`PNG chunk ${type}: wrong CRC`);
    }
    if (type === 'IHDR') header = Buffer.from(data);
    else if (type === 'PLTE') palette = Buffer.from(data);
    else if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[header[9]];
  const stride = width * channels;  // 8-bit samples: all the game writes
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = row[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  return { header, palette, pixels, width, height };
}

// An indexed picture as the RGBA the page's canvas holds.
export function indexedToRgba(picture) {
  const rgba = Buffer.alloc(picture.width * picture.height * 4);
  for (let i = 0; i < picture.width * picture.height; ++i) {
    const c = picture.pixels[i] * 3;
    rgba[i * 4] = picture.palette[c];
    rgba[i * 4 + 1] = picture.palette[c + 1];
    rgba[i * 4 + 2] = picture.palette[c + 2];
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The picture on display, as RGBA.
export async function picture(page) {
  return Buffer.from(await page.evaluate(() => Module.page.pictureBase64()), 'base64');
}

export function differences(a, b) {
  let count = 0, first = -1;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) { ++count; if (first < 0) first = i / 4; }
  }
  return `${count} pixels differ, the first at x=${first % 640} y=${Math.floor(first / 640)}`;
}

// The picture once it has stood still for `ms`.
export async function settledPicture(page, ms) {
  let shown = await picture(page);
  for (const deadline = Date.now() + 60000; Date.now() < deadline;) {
    await sleep(ms);
    const now = await picture(page);
    if (now.equals(shown)) return shown;
    shown = now;
  }
  assert.fail('the picture never stood still');
}

// Waits until `selector` has kept its place for three display refreshes: a page that has just
// left fullscreen lays out again over a few frames, and a click aimed before that lands elsewhere.
export async function settledPlace(page, selector) {
  await page.evaluate((selector) => new Promise((resolve) => {
    let last = '', same = 0;
    const look = () => {
      const place = JSON.stringify(document.querySelector(selector).getBoundingClientRect());
      same = place === last ? same + 1 : 0;
      last = place;
      if (same >= 3) resolve(); else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }), selector);
}

export async function waitForPicture(page, expected, what) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    if ((await picture(page)).equals(expected)) return;
    await sleep(100);
  }
  assert.fail(`the page never showed ${what}`);
}

export function nativePicture(scriptText) {
  const run = runNative(scriptText + '\nshot picture.png\n', ['picture.png']);
  assert.equal(run.status, 0, run.message);
  return indexedToRgba(decodePng(run.files['picture.png']));
}

// One copy of the site served on loopback, and one Chromium, for the whole of a test file; the
// fields are set when the file's tests start.
export function servedSite() {
  const shared = { site: null, served: null, chromium: null };
  before(async () => {
    shared.site = copySite();
    shared.served = await serve(shared.site);
    shared.chromium = await launchChromium();
  });
  after(async () => {
    await shared.chromium?.browser.close();
    shared.served?.server.close();
    for (const dir of [shared.site, shared.chromium?.userDataDir]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });
  return shared;
}

// A finger in Firefox: one touch by WebDriver BiDi's input.performActions, held for `ms`.
// (Puppeteer's own touchscreen adds an altitudeAngle that Firefox ESR refuses with
// NS_ERROR_ILLEGAL_VALUE; without it Firefox gives the page real touch and pointer events.)
export async function bidiTouch(page, x, y, ms = 0) {
  await page.mainFrame().browsingContext.performActions([{
    type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
    actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 },
      ...(ms ? [{ type: 'pause', duration: ms }] : []), { type: 'pointerUp', button: 0 }],
  }]);
}

// A control's box in CSS pixels, and how two boxes and the screen stand to each other.
export const box = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height };
});
export const overlaps = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;
export const inside = (r, v) => r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= v.width + 0.5 && r.y + r.h <= v.height + 0.5;
export const centreOf = async (page, selector) => { const r = await box(page, selector); return [r.x + r.w / 2, r.y + r.h / 2]; };
// Every button shown among `selector`, with its box and whether a finger at its centre finds it.
export const shownButtons = (page, selector = 'button') => page.$$eval(selector, (list) => list
  .filter((b) => b.getClientRects().length > 0).map((b) => {
    const r = b.getBoundingClientRect();
    const top = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
    return { name: b.id || b.dataset.key || b.dataset.code || b.textContent.trim(), x: r.x, y: r.y, w: r.width, h: r.height,
      reached: b.contains(top) };
  }));
// What the page offers over the picture itself: continue, a new version, start again.
export const kOffers = new Set(['continue', 'update-now', 'update-later', 'again']);
export const panelOpen = (page) => page.$eval('#panel', (e) => e.matches(':popover-open'));
// Waits until `n` more pictures have been presented.
export async function afterPictures(page, n) {
  const start = await page.evaluate(() => Module.page.presents());
  await page.waitForFunction((until) => Module.page.presents() >= until, { timeout: 60000 }, start + n);
}
// What a finger finds at the centre of each control named, as `{ selector: true or false }`.
const reachable = (page, selectors) => page.evaluate((list) => Object.fromEntries(list.map((s) => {
  const e = document.querySelector(s), r = e.getBoundingClientRect();
  return [s, e.contains(document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2))];
})), selectors);
// The presses of ESC the game has taken in this page's session so far.
const escapesTaken = (page) => page.evaluate(() => Module.UTF8ToString(Module._marv_session_now()).split('\n')
  .filter((l) => l === 'key ESC' || l === 'down ESC').length);
// Waits for the page's first picture.
export const pageStarted = (page) => page.waitForFunction(() => window.Module && Module.page && Module.page.firstPresent() > 0,
  { timeout: 30000 });

// The page's own boxes over the game, each opened as the player meets it, and every way each
// closes. The update offer is shown as the page shows it (the flow that leads to it is the offline
// test's); the Continue offer comes of a session kept before a reload.
const kPageBoxes = [
  { name: 'the panel', open: (page, tap) => tap('#more'), isOpen: panelOpen,
    inside: '#panel', closers: ['⋯', 'Close', 'the picture', 'ESC', 'the touch ESC', 'Fire'] },
  { name: 'the new version offer', open: (page) => page.$eval('#update', (e) => { e.hidden = false; }),
    isOpen: (page) => page.$eval('#update', (e) => !e.hidden), inside: '#update', closers: ['Later', 'ESC', 'the touch ESC'] },
  { name: 'the Continue offer',
    open: async (page) => {
      await page.evaluate(() => localStorage.setItem('marvolantica-session', 'wait 5\nkey x\nwait 5\n'));
      await page.reload();
      await pageStarted(page);
      await page.waitForFunction(() => !document.getElementById('resume').hidden, { timeout: 10000 });
    },
    isOpen: (page) => page.$eval('#resume', (e) => !e.hidden), inside: '#resume', closers: ['ESC', 'the touch ESC', 'the picture'] },
];
const kClosers = {
  '⋯': (page, tap) => tap('#more'),
  'Close': (page, tap) => tap('#close-panel'),
  'Later': (page, tap) => tap('#update-later'),
  'Fire': (page, tap) => tap('#fire'),
  'the touch ESC': (page, tap) => tap('#give-up'),
  'ESC': (page) => page.keyboard.press('Escape'),
  // At the picture's foot, which no box covers; only a picture too small for the panel above
  // its foot (under 200 px high) is covered whole, and the panel closes by its other ways.
  'the picture': async (page, tap) => {
    const [x, y, h] = await page.$eval('#screen', (e) => {
      const r = e.getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height - 4, r.height];
    });
    const found = await page.evaluate((x, y) => {
      const e = document.elementFromPoint(x, y);
      return e?.closest('#panel') ? 'panel' : e?.id;
    }, x, y);
    if (h < 200 && found === 'panel') return false;
    assert.equal(found, 'screen', 'the picture is covered to its foot');
    await tap([x, y]);
    return true;
  },
};
const kKept = ['#fire', '#give-up', '#sight-pad [data-code="ArrowUp"]', '#more'];

// Every box of the page opened and closed in each of its ways, the touch controls on: while one
// is open, Fire, ESC, the sight and ⋯ are where a finger finds them, and its own buttons are on
// screen, at least 44 px and in reach; the ESC that closes it never reaches the game, the keys go
// to the game once it is closed, and with none open ESC, from the keyboard or by touch, is the
// game's again. `tapAt([x, y])`: a tap of
// one finger in the browser at hand. The page is left started, with no session stored.
export async function checkPageBoxes(page, tapAt, where) {
  const tap = async (target) => tapAt(typeof target === 'string' ? await centreOf(page, target) : target);
  const viewport = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  for (const box of kPageBoxes) {
    for (const closer of box.closers) {
      const what = `${where}: ${box.name}, closed by ${closer}`;
      await box.open(page, tap);
      assert.equal(await box.isOpen(page), true, `${what}: it did not open`);
      const kept = await reachable(page, kKept);
      assert.deepEqual(Object.keys(kept).filter((s) => !kept[s]), [], `${what}: covered while it is open`);
      for (const b of await shownButtons(page, `${box.inside} button`)) {
        assert.ok(b.w >= 44 && b.h >= 44 && b.reached && inside(b, viewport),
          `${what}: ${b.name} at ${b.x},${b.y} ${b.w}x${b.h}, ${b.reached ? '' : 'not '}reached`);
      }
      const escapes = await escapesTaken(page);
      if (await kClosers[closer](page, tap) === false) {
        console.log(`# ${what}: the picture is covered whole, so not that way`);
        await kClosers['⋯'](page, tap);
      }
      await sleep(300);
      assert.equal(await box.isOpen(page), false, `${what}: still open`);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'screen', `${what}: the keys do not go to the game`);
      if (/ESC/.test(closer)) assert.equal(await escapesTaken(page), escapes, `${what}: the game got that ESC`);
    }
  }
  // All at once: both offers' buttons in reach, and each press of ESC closes one, the topmost
  // first.
  for (const box of [...kPageBoxes].reverse()) {
    if (box === kPageBoxes[0]) {
      const kept = await reachable(page, [...kKept, '#continue', '#update-now', '#update-later']);
      assert.deepEqual(Object.keys(kept).filter((s) => !kept[s]), [], `${where}: both offers up, covered`);
    }
    await box.open(page, tap);
  }
  const open = () => Promise.all(kPageBoxes.map((box) => box.isOpen(page)));
  for (const left of [[false, true, true], [false, false, true], [false, false, false]]) {
    await page.keyboard.press('Escape');
    await sleep(100);
    assert.deepEqual(await open(), left, `${where}: the panel over both offers, after ESC`);
  }
  await page.evaluate(() => localStorage.removeItem('marvolantica-session'));
  for (const [what, press] of [['ESC', () => page.keyboard.press('Escape')], ['the touch ESC', () => tap('#give-up')]]) {
    const escapes = await escapesTaken(page);
    await press();
    await page.waitForFunction((n) => Module.UTF8ToString(Module._marv_session_now()).split('\n')
      .filter((l) => l === 'key ESC' || l === 'down ESC').length > n, { timeout: 5000 }, escapes)
      .catch(() => assert.fail(`${where}: with no box open, ${what} did not reach the game`));
  }
}
