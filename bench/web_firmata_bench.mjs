// The page's Firmata card over the fake StandardFirmata of the page tests:
// how long from an input pin's change on the board to the program's output
// on it, through Web Serial, the page's line read from the poll, a waiting
// DIGIT step and the write (p50, p99). The fake answers at once, so its own
// delay is none.
//
// usage: node web_firmata_bench.mjs BUILD-WEB [TIMES]   (VARMOLT_WEB_TOOLS: puppeteer-core's node_modules)
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch } from '../tests/web/page_rig.mjs';
import { installFakeFirmata } from '../tests/web/fake_firmata.mjs';

const [folder, timesArg] = process.argv.slice(2);
const times = Number(timesArg || 200);
// Card output 0 follows card input 0: wait for it high, set, wait low, clear.
const toggle = ' 3 \r\n' +
  ' 7            2             1             1             0 \r\n' +
  ' 7            2             0             0             0 \r\n' +
  ' 6            0             1             0             0 \r\n';
const file = join(mkdtempSync(join(tmpdir(), 'varmolt-bench-')), 'TOGGLE.PRG');
writeFileSync(file, toggle);

const server = await serve(folder);
const browser = await launch();
const page = await browser.newPage();
await page.evaluateOnNewDocument(installFakeFirmata);
await page.goto(server.url);
await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
await (await page.$('#import')).uploadFile(file);
await page.waitForFunction(() => /staat nu op/.test(document.getElementById('notice').textContent));
await page.click('#board');
await page.waitForFunction(() => /werkt met het Arduino-bord/.test(document.getElementById('board-state').textContent));
await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
await page.waitForFunction(() => fakeBoard.reportedPorts.has(1), { timeout: 10000 });
await page.keyboard.press('Enter');
for (const c of 'dl1luu') await page.keyboard.press(c);
await new Promise((r) => setTimeout(r, 1000));

const delays = await page.evaluate(async (n) => {
  const out = [];
  const d2 = () => (fakeBoard.outputs[0] >> 2) & 1;
  for (let i = 0; i < 2 * n; ++i) {
    const want = (i + 1) % 2;
    const t = performance.now();
    fakeBoard.setPin(11, want);
    while (d2() !== want) {
      await new Promise((r) => setTimeout(r, 0));
      if (performance.now() - t > 2000) return null;
    }
    out.push(performance.now() - t);
    // A pause of 200-260 ms, as bench/firmata_bench.cpp has: a DIGIT step
    // starts with its attention tones (110 ms) before it waits.
    await new Promise((r) => setTimeout(r, 200 + 60 * Math.random()));
  }
  return out;
}, times);
await browser.close();
await server.close();
if (!delays) {
  console.error('the output did not follow the input within 2 s');
  process.exit(1);
}
delays.sort((a, b) => a - b);
const at = (q) => delays[Math.min(delays.length - 1, Math.floor(q * delays.length))].toFixed(1);
console.log(`Firmata in the page, input to output over ${delays.length} changes: p50 ${at(0.5)} ms, p99 ${at(0.99)} ms, max ${at(1)} ms`);
