// The page in headless chromium against the native program: the canvas
// shows what the native `screenshot FILE panel` shows, keys and the mouse
// reach the program, and a loop that never waits leaves the page answering.
//
// Environment: VARMOLT_WEB_BUILD (build-web), VARMOLT_NATIVE (the native
// program), VARMOLT_START (its start folder), VARMOLT_SCENARIOS, VARMOLT_WEB_TOOLS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, waitForPicture } from './page_rig.mjs';
import { installFakeFirmata } from './fake_firmata.mjs';

const here = new URL('.', import.meta.url).pathname;
const scenarios = process.env.VARMOLT_SCENARIOS;
const work = mkdtempSync(join(tmpdir(), 'varmolt-page-'));
let server, browser;

// The native program's pictures of `script`, with `files` in its start folder.
function nativePictures(script, files = []) {
  const dir = join(work, script.replace(/\W/g, '_'));
  cpSync(process.env.VARMOLT_START, dir, { recursive: true });
  for (const f of files) cpSync(f, join(dir, f.split('/').pop()));
  const run = spawnSync(process.env.VARMOLT_NATIVE, ['--headless', '--dir', dir, '--script', join(here, script)],
    { cwd: dir, encoding: 'utf8' });
  assert.equal(run.status, 0, `the native run of ${script}: ${run.stderr}`);
  return dir;
}

// A fresh page (its own storage) at the page's address.
async function openPage(...beforeScripts) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  for (const script of beforeScripts) await page.evaluateOnNewDocument(script);
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.setViewport({ width: 1000, height: 700 });
  await page.goto(server.url);
  await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
  return page;
}

async function importFiles(page, ...files) {
  const input = await page.$('#import');
  await input.uploadFile(...files);
  await page.waitForFunction(() => /staat nu op/.test(document.getElementById('notice').textContent));
  await page.focus('#screen');
}

async function typeKeys(page, text) {
  for (const c of text) await page.keyboard.press(c);
}

before(async () => {
  server = await serve(process.env.VARMOLT_WEB_BUILD);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

test('the canvas equals the native screenshots: title, main menu, a text screen, the simulation', async () => {
  const sim1 = join(scenarios, 'simulation.files/SIM1.PRG');
  const shots = nativePictures('page_pictures.script', [sim1]);
  const page = await openPage();
  assert.equal(await waitForPicture(page, join(shots, 'title.png')), 0, 'title');
  await importFiles(page, sim1);
  await page.keyboard.press('Enter');
  assert.equal(await waitForPicture(page, join(shots, 'menu.png')), 0, 'main menu');
  await typeKeys(page, 'dl');
  assert.equal(await waitForPicture(page, join(shots, 'load.png')), 0, 'the load dialog');
  await typeKeys(page, '1l');
  await typeKeys(page, 'us');
  assert.equal(await waitForPicture(page, join(shots, 'simulation.png')), 0, 'the simulation');
  await page.close();
});

test('the mouse moves the arrow where it is and a click on a title opens the column', async () => {
  const shots = nativePictures('mouse_pictures.script');
  const page = await openPage();
  const box = await (await page.$('#screen')).boundingBox();
  // Mode pixels of 320 x 200 in canvas pixels of the 640 x 480 screen.
  const at = (mx, my) => [box.x + (2 * mx + 1) * box.width / 896, box.y + (2.4 * my + 1) * box.height / 480];
  // A click before the program shows its title box would be lost, as it is
  // on a page that is still starting.
  assert.equal(await waitForPicture(page, join(shots, 'title.png')), 0, 'the title box');
  await page.mouse.click(...at(160, 150));
  await page.mouse.move(...at(100, 100), { steps: 8 });
  assert.equal(await waitForPicture(page, join(shots, 'arrow.png')), 0, 'the arrow where the mouse is');
  await page.mouse.move(...at(10, 5), { steps: 8 });
  await page.mouse.click(...at(10, 5));
  assert.equal(await waitForPicture(page, join(shots, 'column.png')), 0, 'the first column');
  await page.close();
});

test('the arrow stays at the screen\'s edge where the mouse left it, onto the panel or out of the canvas', async () => {
  const shots = nativePictures('leave_pictures.script');
  const page = await openPage();
  const box = await (await page.$('#screen')).boundingBox();
  const at = (mx, my) => [box.x + (2 * mx + 1) * box.width / 896, box.y + (2.4 * my + 1) * box.height / 480];
  // A click before the program shows its title box would be lost, as it is
  // on a page that is still starting.
  assert.equal(await waitForPicture(page, join(shots, 'title.png')), 0, 'the title box');
  await page.mouse.click(...at(160, 150));
  // One jump each, so no motion over the screen comes near the edge.
  for (const [name, to] of [
    ['panel_edge.png', [box.x + 760 * box.width / 896, at(100, 100)[1]]],
    ['bottom_edge.png', [at(200, 0)[0], box.y + box.height + 40]],
  ]) {
    await page.mouse.move(...at(100, 100), { steps: 8 });
    await page.mouse.move(...to);
    assert.equal(await waitForPicture(page, join(shots, name)), 0, name);
  }
  await page.close();
});

test('a loop that never waits leaves the page answering, and Esc stops it', async () => {
  const lus = join(scenarios, 'run_loop_without_wait.files/LUS.PRG');
  const shots = nativePictures('loop_pictures.script', [lus]);
  const page = await openPage();
  await importFiles(page, lus);
  await page.keyboard.press('Enter');
  await typeKeys(page, 'dl1l');
  await typeKeys(page, 'uu');
  await new Promise((r) => setTimeout(r, 1000));
  // How long the page's own script waits for its turn while the loop runs.
  const delays = await page.evaluate(async () => {
    const out = [];
    for (let i = 0; i < 20; ++i) {
      const t = performance.now();
      await new Promise((r) => setTimeout(r, 0));
      out.push(performance.now() - t);
    }
    return out;
  });
  assert.ok(Math.max(...delays) < 100, `the page waited ${Math.max(...delays).toFixed(1)} ms for its turn`);
  await page.keyboard.press('Escape');
  // The bottom line of the text screen (row 25 of 25, in canvas pixels).
  const bottom = { x: 0, y: 461, w: 640, h: 19 };
  assert.equal(await waitForPicture(page, join(shots, 'stopped.png'), { area: bottom }), 0, 'the stopped run');
  await page.close();
});

test('a program imported, saved by the program, kept over a reload and exported is the native file; the printout is LPT1.PRN as text', async () => {
  const proef1 = join(scenarios, 'run_program.files/PROEF1.PRG'), lijst = join(scenarios, 'overview_printout.files/LIJST.PRG');
  const native = nativePictures('files_pictures.script', [proef1, lijst]);
  const page = await openPage();
  await importFiles(page, proef1, lijst);
  await page.keyboard.press('Enter');
  // The keys of the native script, each group once the screen before it shows.
  const steps = ['dl', '2l', 'ds', 'proef2\n', 's', 'dl', '1l', 'ur'];
  for (const [i, keys] of steps.entries()) {
    for (const c of keys) await page.keyboard.press(c === '\n' ? 'Enter' : c);
    assert.equal(await waitForPicture(page, join(native, `${i + 1}.png`)), 0, `after ${keys}`);
  }
  const box = await (await page.$('#screen')).boundingBox();
  await page.mouse.move(box.x + 201 * box.width / 896, box.y + (2.4 * 107 + 1) * box.height / 480, { steps: 6 });
  await page.keyboard.press('Enter');
  const want = spawnSync('iconv', ['-f', 'CP437', '-t', 'UTF-8', join(native, 'LPT1.PRN')]).stdout.toString();
  let shown = '';
  for (const end = Date.now() + 20000; Date.now() < end && shown !== want;) {
    await new Promise((r) => setTimeout(r, 500));
    await page.click('#printout');
    shown = await page.$eval('#printout-text', (e) => e.textContent);
  }
  assert.equal(shown, want, 'the printout shown');
  assert.match(shown, /╔═+╗/, 'box characters');

  // Reloaded, the saved program is still there; exported, it is the native file.
  await page.reload();
  await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
  const downloads = mkdtempSync(join(work, 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
    browserContextId: page.browserContext().id });
  await page.focus('#programs');
  assert.deepEqual(await page.select('#programs', 'PROEF2.PRG'), ['PROEF2.PRG'], 'PROEF2.PRG is on C: after the reload');
  await page.click('#export');
  for (const end = Date.now() + 10000; Date.now() < end && !readdirSync(downloads).includes('PROEF2.PRG');)
    await new Promise((r) => setTimeout(r, 100));
  assert.deepEqual(readFileSync(join(downloads, 'PROEF2.PRG')), readFileSync(join(native, 'PROEF2.PRG')));
  await page.close();
});

test('offline: the single file from file:// and the served page with no network reach the main menu', async () => {
  const shots = nativePictures('page_pictures.script', [join(scenarios, 'simulation.files/SIM1.PRG')]);
  const context = await browser.createBrowserContext();
  const single = await context.newPage();
  await single.setViewport({ width: 1000, height: 700 });
  await single.goto('file://' + join(process.env.VARMOLT_WEB_BUILD, 'varmolt.html'));
  assert.equal(await waitForPicture(single, join(shots, 'title.png')), 0, 'the single file: title');
  await single.focus('#screen');
  await single.keyboard.press('Enter');
  assert.equal(await waitForPicture(single, join(shots, 'menu.png')), 0, 'the single file: main menu');
  await single.close();

  // Served once, the service worker keeps the page's files; reloaded with
  // no network, the page comes from them.
  const page = await openPage();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  assert.equal(await waitForPicture(page, join(shots, 'title.png')), 0, 'offline: title');
  await page.focus('#screen');
  await page.keyboard.press('Enter');
  assert.equal(await waitForPicture(page, join(shots, 'menu.png')), 0, 'offline: main menu');
  await page.close();
  await context.close();
});

// Step lines: action kind, condition kind, action value, condition value, mode.
const waitingProgram =
  ' 4 \r\n' +
  ' 7            2             5             1             0 \r\n' +  // DIGIT input 0 → DIGITAAL UIT 5
  ' 8            0             128           0             0 \r\n' +  // ANALOOG UIT 128
  ' 7            3             1             127           2 \r\n' +  // wait for ANALOOG IN => 127 → 1
  ' 7            3             3             128           1 \r\n';   // wait for ANALOOG IN <= 128 → 3

test('"Arduino verbinden" runs a step program on a StandardFirmata board over Web Serial; a board that goes away is told', async () => {
  const wacht = join(work, 'WACHT.PRG');
  writeFileSync(wacht, waitingProgram);
  const page = await openPage(installFakeFirmata, () => { window.varmoltArguments = ['--trace', '/trace.txt']; });
  await importFiles(page, wacht);
  await page.click('#board');
  await page.waitForFunction(() => /werkt met het Arduino-bord/.test(document.getElementById('board-state').textContent));
  await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
  // Set up as the desktop does: D11-D13 and A1-A5 inputs reported, D2-D9 outputs, PWM on D10, A0 sampled.
  await page.waitForFunction(() => fakeBoard.reportedPorts.has(1) && fakeBoard.reportedChannels.has(0), { timeout: 10000 });
  const set = await page.evaluate(() => ({ baud: fakeBoard.baud, modes: fakeBoard.modes.slice(2, 14), interval: fakeBoard.samplingMs }));
  assert.deepEqual(set, { baud: 57600, modes: [1, 1, 1, 1, 1, 1, 1, 1, 3, 0, 0, 0], interval: 10 });

  await page.keyboard.press('Enter');
  await typeKeys(page, 'dl1l');
  await typeKeys(page, 'uu');
  await new Promise((r) => setTimeout(r, 1500));
  assert.deepEqual(await page.evaluate(() => fakeBoard.changes.filter(([out]) => out !== 0)), [], 'the step waits for input 0');
  await page.evaluate(() => fakeBoard.setPin(11, true));  // card input 0
  await page.waitForFunction(() => fakeBoard.changes.some(([out]) => out === 3), { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => fakeBoard.changes), [[5, 0], [5, 128], [1, 128], [3, 128]]);
  // The writes and the input changes the program saw, traced as on the desktop.
  const trace = await page.evaluate(() => Module.FS.readFile('/trace.txt', { encoding: 'utf8' }));
  for (const line of [' in 768 1\n', ' out 768 5\n', ' out 769 128\n', ' out 768 1\n', ' out 768 3\n'])
    assert.ok(trace.includes(line), `${JSON.stringify(line)} in the trace:\n${trace}`);

  // The run's end switches the outputs off, as on the desktop.
  await page.keyboard.press('Space');
  await page.waitForFunction(() => fakeBoard.changes.length === 6, { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => fakeBoard.changes.slice(4)), [[0, 128], [0, 0]]);

  // Run again (input 0 still high), the page reloaded: the closing page
  // sends the switch-off, and the board is the card again after the reload.
  await typeKeys(page, 'uu');
  await page.waitForFunction(() => fakeBoard.changes.length === 10, { timeout: 10000 });
  const written = [];
  await page.exposeFunction('boardReceived', (bytes) => written.push(...bytes));
  await page.evaluate(() => { fakeBoard.received = []; fakeBoard.onReceive = (b) => window.boardReceived(Array.from(b)); });
  await page.reload();
  await page.waitForFunction(() => /werkt met het Arduino-bord/.test(document.getElementById('board-state').textContent));
  assert.deepEqual(written, [0x90, 0, 0, 0x91, 0, 0, 0xea, 0, 0], 'D2-D9 and the PWM off as the page closed');

  // Unplugged: the page says so in Dutch, and the program goes on.
  await page.waitForFunction(() => fakeBoard.reportedPorts.has(1), { timeout: 10000 });
  await page.evaluate(() => fakeBoard.unplug());
  await page.waitForFunction(() => /losgekoppeld/.test(document.getElementById('board-state').textContent));
  await page.keyboard.press('Enter');
  const answered = await page.evaluate(() => new Promise((r) => setTimeout(() => r(!/gestopt/.test(document.getElementById('notice').textContent)), 1000)));
  assert.ok(answered, 'the program still runs');
  await page.close();
});

test('without Web Serial the page says so in Dutch and the virtual card works', async () => {
  const shots = nativePictures('page_pictures.script', [join(scenarios, 'simulation.files/SIM1.PRG')]);
  const page = await openPage(() => { delete Navigator.prototype.serial; });
  assert.match(await page.$eval('#board-state', (e) => e.textContent), /geen Web Serial.*virtuele kaart werkt wel/);
  assert.equal(await page.$eval('#board', (e) => e.disabled), true);
  await page.keyboard.press('Enter');
  assert.equal(await waitForPicture(page, join(shots, 'menu.png')), 0, 'main menu');
  await page.close();
});
