// The browser edition's figures for docs/performance.md, measured once (no verdicts): download size, a
// battle frame's cost in the page against the native headless host, the tab's CPU at the menu
// and in a battle, and the time from page load to the title picture.
// Usage (after scripts/browser.sh --build and a native build): node tests/browser/measure.mjs
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { copySite, dataFiles, headless, launchChromium, openPage, root, serve, siteDir, sleep, tempDir } from './support.mjs';

const kFrames = 20000;
const battle = (frames) => `wait 5\nkey x\nwait 5\nkey a\nwait ${frames}\nkey ESC\nwait 5\nquit\n`;

let total = 0, gzipped = 0;
for (const name of fs.readdirSync(siteDir)) {
  const bytes = fs.readFileSync(path.join(siteDir, name));
  total += bytes.length;
  gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`  ${name}: ${bytes.length} bytes`);
}
console.log(`download: ${total} bytes, ${gzipped} bytes gzipped (-9, file by file)`);

function nativeSeconds(script) {
  const dir = tempDir('marvolantica-measure-');
  for (const name of dataFiles) fs.copyFileSync(path.join(root, 'data', name), path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'run.script'), script);
  const start = process.hrtime.bigint();
  spawnSync(headless, ['--script', 'run.script'], { cwd: dir });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(dir, { recursive: true, force: true });
  return seconds;
}

const site = copySite();
const served = await serve(site);
const { browser, userDataDir } = await launchChromium();
const problems = [];

async function pageSeconds(script) {
  const page = await openPage(browser, problems);
  await page.evaluateOnNewDocument((text) => { window.marvolanticaScript = { text, clock: 0 }; }, script);
  await page.goto(served.url);
  await page.waitForFunction(() => window.marvolanticaResult, { timeout: 600000, polling: 100 });
  const ms = await page.evaluate(() => window.marvolanticaResult.milliseconds);
  await page.close();
  return ms / 1000;
}

const best = async (f) => { let b = Infinity; for (let i = 0; i < 3; ++i) b = Math.min(b, await f()); return b; };
const nativeFrame = (await best(() => nativeSeconds(battle(kFrames)))) - (await best(() => nativeSeconds(battle(0))));
const pageFrame = (await best(() => pageSeconds(battle(kFrames)))) - (await best(() => pageSeconds(battle(0))));
console.log(`battle frame: page ${(pageFrame / kFrames * 1e3).toFixed(3)} ms, native headless ${(nativeFrame / kFrames * 1e3).toFixed(3)} ms,` +
  ` ratio ${(pageFrame / nativeFrame).toFixed(2)} (${kFrames} frames, best of 3, start-up subtracted)`);

// Playing: time to the title, then the tab's main-thread busy share at the title, menu and battle.
const page = await openPage(browser, problems);
await page.setViewport({ width: 1280, height: 900 });
const loadStart = Date.now();
await page.goto(served.url);
await page.waitForFunction(() => Module.page && Module.page.firstPresent() > 0, { timeout: 30000 });
const title = await page.evaluate(() => Module.page.firstPresent());
console.log(`page load to the title picture: ${title.toFixed(0)} ms (navigation start to the first picture; ${Date.now() - loadStart} ms seen by the driver)`);
async function busy(what) {
  const a = await page.metrics();
  await sleep(5000);
  const b = await page.metrics();
  console.log(`tab CPU ${what}: ${((b.TaskDuration - a.TaskDuration) / (b.Timestamp - a.Timestamp) * 100).toFixed(1)}% of one core`);
}
await page.click('#screen');
await busy('at the title');
await page.keyboard.press('x');
await sleep(500);
await busy('at the menu');
await page.keyboard.press('a');
await sleep(1500);
await busy('in a battle');
await page.close();
await browser.close();
served.server.close();
fs.rmSync(site, { recursive: true, force: true });
fs.rmSync(userDataDir, { recursive: true, force: true });
console.log(`native machine: ${execFileSync('nproc').toString().trim()} cores; problems: ${problems.length ? problems.join('; ') : 'none'}`);
