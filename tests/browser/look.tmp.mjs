// scratch: screenshots at several sizes (not committed)
import { copySite, launchChromium, openPage, serve, sleep } from './support.mjs';
import { KnownDevices } from 'puppeteer-core';
const site = copySite(); const served = await serve(site);
const { browser } = await launchChromium();
const sizes = process.argv.slice(2);
for (const s of sizes) {
  const problems = [];
  const page = await openPage(browser, problems);
  let name = s;
  if (/^\d+x\d+$/.test(s)) { const [w, h] = s.split('x').map(Number); await page.setViewport({ width: w, height: h }); }
  else { await page.emulate(KnownDevices[s.replace(/_/g, ' ')]); }
  await page.goto(served.url);
  await page.waitForFunction(() => Module.page && Module.page.firstPresent() > 0, { timeout: 30000 });
  await sleep(1500);
  await page.screenshot({ path: `/tmp/bw/${name}-title.png` });
  if (/^\d/.test(s)) { await page.keyboard.press('x'); } else { await page.tap('#screen'); }
  await sleep(800);
  await page.screenshot({ path: `/tmp/bw/${name}-menu.png` });
  const info = await page.evaluate(() => ({ cw: screen.width, canvas: [document.getElementById('screen').width, document.getElementById('screen').height], css: document.getElementById('screen').style.width + ' ' + document.getElementById('screen').style.height, keys: [...document.querySelectorAll('[data-key]')].map(b => b.dataset.key).join(' ') }));
  console.log(name, JSON.stringify(info), problems);
  await page.close();
}
await browser.close(); served.server.close();
