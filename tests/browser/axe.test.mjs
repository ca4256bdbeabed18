// Checked by axe-core (installed from npm with puppeteer, pinned in the lock file), its
// experimental rules too: no violation on the title, the menu and in a battle, at a desktop size
// and on a phone, with the panel behind ⋯ open as well. Every control's accessible name starts
// with the label it shows, so that voice control finds it by what the player sees.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import { openPage, pageStarted, servedSite, sleep } from './support.mjs';

const shared = servedSite();
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

async function violations(page) {
  await page.addScriptTag({ path: axePath });
  const found = await page.evaluate(async () => {
    const experimental = axe.getRules(['experimental']).map((rule) => rule.ruleId);
    const result = await axe.run(document, { rules: Object.fromEntries(experimental.map((id) => [id, { enabled: true }])) });
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return found;
}

// Each control's name begins with what it shows (symbols aside).
const namesStartWithLabels = (page) => page.$$eval('button', (list) => list.filter((b) => b.getClientRects().length > 0)
  .map((b) => [b.textContent.replace(/[^\p{L}\p{N}.·\s]/gu, '').replace(/\s+/g, ' ').trim(), (b.getAttribute('aria-label') || b.textContent).replace(/\s+/g, ' ').trim()])
  .filter(([label, name]) => label && !name.startsWith(label)).map(([label, name]) => `"${name}" does not start with "${label}"`));

describe('accessibility', () => {
  for (const [what, device] of [['1280x800', { viewport: { width: 1280, height: 800 }, userAgent: '' }], ['Pixel 5', KnownDevices['Pixel 5']]]) {
    test(`${what}: no axe violation on the title, the menu and in a battle`, { timeout: 90000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      await page.emulate(device);
      await page.goto(shared.served.url);
      await pageStarted(page);
      const found = {};
      found.title = await violations(page);
      assert.deepEqual(await namesStartWithLabels(page), []);
      await page.focus('#screen');
      await page.keyboard.press('x');
      await sleep(500);
      found.menu = await violations(page);
      await page.keyboard.press('a');
      await page.waitForFunction(() => Module.page.presents() > 40, { timeout: 30000 });
      found.battle = await violations(page);
      if (device.viewport.hasTouch) {
        await page.tap('#more');
        found.panel = await violations(page);
        assert.deepEqual(await namesStartWithLabels(page), []);
      }
      assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((k) => [k, []])));
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});
