// The page around the program: its canvas, the input it gathers for the
// program, the speaker, and the drives kept in the browser's storage. The
// program (varmolt.js) calls Module.page; nothing here knows its screens.
'use strict';

const canvasWidth = 896, canvasHeight = 480;
// The start folder in the program's file system: drive C:, with the
// floppy drives A: and B: as its folders A and B.
const startDir = '/varmolt';

const events = [];
let wakeUp = null;
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const notice = document.getElementById('notice');

function say(text) { notice.textContent = text; }

function push(event) {
  events.push(event);
  if (wakeUp) wakeUp();
}

// Event kinds, as the program's page backend reads them.
const Kind = { KeyDown: 1, Motion: 2, Press: 3, Release: 4, Wheel: 5, FocusLost: 6, Left: 7, Closing: 8 };

// --- the canvas at whole multiples ---------------------------------------
function fit() {
  const full = document.fullscreenElement === canvas;
  const areaW = full ? screen.width : document.documentElement.clientWidth - 16;
  const areaH = full ? screen.height : window.innerHeight - 90;
  // Whole multiples of the device's own pixels, so that every canvas pixel
  // is the same number of them.
  const ratio = window.devicePixelRatio || 1;
  const k = Math.max(1, Math.floor(Math.min(areaW * ratio / canvasWidth, areaH * ratio / canvasHeight)));
  canvas.style.width = (canvasWidth * k / ratio) + 'px';
  canvas.style.height = (canvasHeight * k / ratio) + 'px';
}
window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
fit();

function fullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else canvas.requestFullscreen().catch(() => say('Volledig scherm is hier niet mogelijk.'));
  canvas.focus();
}
document.getElementById('fullscreen').addEventListener('click', fullScreen);

// --- keys ------------------------------------------------------------------
function modifiers(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0); }

// What the browser keeps for itself: reloading and closing the tab.
function browsersKey(e) {
  if (e.metaKey) return true;
  return e.ctrlKey && !e.altKey && ['r', 'R', 'w', 'W', 't', 'T', 'n', 'N', 'Tab'].includes(e.key);
}

canvas.addEventListener('keydown', (e) => {
  startSound();
  if (e.key === 'Enter' && e.altKey) {
    e.preventDefault();
    if (!e.repeat) fullScreen();
    return;
  }
  if (browsersKey(e)) return;
  e.preventDefault();
  push({ kind: Kind.KeyDown, key: e.key, mods: modifiers(e), repeat: e.repeat ? 1 : 0 });
});

// --- the mouse, in canvas pixels -----------------------------------------
function canvasPoint(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor((e.clientX - r.left) * canvasWidth / r.width), Math.floor((e.clientY - r.top) * canvasHeight / r.height)];
}
function scaleMotion(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.round(e.movementX * canvasWidth / r.width), Math.round(e.movementY * canvasHeight / r.height)];
}
canvas.addEventListener('mousemove', (e) => {
  const [x, y] = canvasPoint(e), [dx, dy] = scaleMotion(e);
  push({ kind: Kind.Motion, a: x, b: y, c: dx, d: dy });
});
const buttonBit = (e) => (e.button === 0 ? 1 : e.button === 2 ? 2 : 0);
canvas.addEventListener('mousedown', (e) => {
  startSound();
  canvas.focus();
  e.preventDefault();
  const [x, y] = canvasPoint(e);
  push({ kind: Kind.Press, a: buttonBit(e), b: x, c: y });
});
window.addEventListener('mouseup', (e) => push({ kind: Kind.Release, a: buttonBit(e) }));
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
canvas.addEventListener('wheel', (e) => {
  e.preventDefault();
  const [x, y] = canvasPoint(e);
  push({ kind: Kind.Wheel, a: x, b: y, c: e.deltaY < 0 ? 1 : -1 });
}, { passive: false });
canvas.addEventListener('blur', () => push({ kind: Kind.FocusLost }));
canvas.addEventListener('mouseleave', (e) => {
  const [x, y] = canvasPoint(e);
  push({ kind: Kind.Left, a: x, b: y });
});

// --- the speaker -----------------------------------------------------------
let audio = null;
// A page may sound only after the user did something on it.
function startSound() {
  if (!audio && window.AudioContext) audio = new AudioContext();
  if (audio && audio.state === 'suspended') audio.resume();
}
let oscillator = null;
function tone(hz, seconds) {
  if (oscillator) { oscillator.stop(); oscillator = null; }
  if (!audio || hz <= 0 || seconds <= 0) return;
  const o = audio.createOscillator(), gain = audio.createGain();
  o.type = 'square';
  o.frequency.value = hz;
  gain.gain.value = 0.08;
  o.connect(gain).connect(audio.destination);
  o.start();
  o.stop(audio.currentTime + seconds);
  oscillator = o;
}

// --- the drives in the browser's storage ---------------------------------
let syncing = false, syncAgain = false;
function saveFiles() {
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  Module.FS.syncfs(false, (error) => {
    syncing = false;
    if (error) say('De bestanden konden niet in de browser bewaard worden.');
    if (syncAgain) { syncAgain = false; saveFiles(); }
  });
}

// The single-file page carries its WebAssembly and start files inside.
const inside = window.varmoltFiles;
const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

// The start files on the first visit (or after the storage was cleared).
async function fillStartFolder(FS) {
  if (FS.analyzePath(startDir + '/WUXBMODU.INI').exists) return;
  if (inside) {
    for (const [name, text] of Object.entries(inside.start)) FS.writeFile(startDir + '/' + name, fromBase64(text));
    return;
  }
  const names = (await (await fetch('start/files.txt')).text()).split('\n').filter((n) => n);
  const files = await Promise.all(names.map(async (name) =>
    [name, new Uint8Array(await (await fetch('start/' + encodeURIComponent(name))).arrayBuffer())]));
  for (const [name, bytes] of files) FS.writeFile(startDir + '/' + name, bytes);
}

async function mountDrives() {
  const FS = Module.FS;
  FS.mkdir(startDir);
  FS.mount(FS.filesystems.IDBFS, {}, startDir);
  await new Promise((done) => FS.syncfs(true, (error) => {
    if (error) say('De bewaarde bestanden konden niet gelezen worden; het programma begint opnieuw.');
    done();
  }));
  await fillStartFolder(FS);
  for (const floppy of ['A', 'B'])
    if (!FS.analyzePath(startDir + '/' + floppy).exists) FS.mkdir(startDir + '/' + floppy);
  saveFiles();
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
}

// --- programs taken home and back --------------------------------------
const driveSelect = document.getElementById('drive');
function driveFolder() {
  const letter = driveSelect.value;
  return letter === 'C' ? startDir : startDir + '/' + letter;
}

// A program's file, as the program names them: eight characters at most,
// then .PRG (a step program) or .ROB (a robot program).
const programName = /^[A-Za-z0-9_$~!#%&'()@^{}-]{1,8}\.(prg|rob)$/i;

async function importFiles(files) {
  const taken = [], refused = [];
  for (const file of files) {
    if (!programName.test(file.name)) { refused.push(file.name); continue; }
    Module.FS.writeFile(driveFolder() + '/' + file.name, new Uint8Array(await file.arrayBuffer()));
    taken.push(file.name);
  }
  saveFiles();
  const parts = [];
  if (taken.length) parts.push(taken.join(', ') + ' staat nu op ' + driveSelect.value + ':.');
  if (refused.length) parts.push(refused.join(', ') + ': geen programmabestand (.PRG of .ROB, naam van hoogstens 8 tekens).');
  say(parts.join(' '));
  canvas.focus();
}
document.getElementById('import').addEventListener('change', (e) => { importFiles([...e.target.files]); e.target.value = ''; });
document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dropping'); });
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  document.body.classList.remove('dropping');
  importFiles([...e.dataTransfer.files]);
});

function download(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The programs on the chosen drive, for the export list.
function programsOnDrive() {
  try {
    return Module.FS.readdir(driveFolder()).filter((n) => programName.test(n)).sort();
  } catch {
    return [];
  }
}
const programList = document.getElementById('programs');
function listPrograms() {
  const chosen = programList.value;
  programList.replaceChildren(...programsOnDrive().map((n) => new Option(n, n, false, n === chosen)));
}
programList.addEventListener('focus', listPrograms);
driveSelect.addEventListener('change', listPrograms);

document.getElementById('export').addEventListener('click', () => {
  listPrograms();
  const name = programList.value;
  if (!name) { say('Er staat geen programma op ' + driveSelect.value + ':.'); return; }
  download(name, Module.FS.readFile(driveFolder() + '/' + name));
});
// Every program of the drive: into a folder the user picks where the
// browser can, else one download each.
document.getElementById('export-all').addEventListener('click', async () => {
  const names = programsOnDrive();
  if (!names.length) { say('Er staat geen programma op ' + driveSelect.value + ':.'); return; }
  if (window.showDirectoryPicker) {
    let folder;
    try { folder = await window.showDirectoryPicker({ mode: 'readwrite' }); } catch { return; }
    for (const name of names) {
      const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
      await writable.write(Module.FS.readFile(driveFolder() + '/' + name));
      await writable.close();
    }
  } else {
    for (const name of names) download(name, Module.FS.readFile(driveFolder() + '/' + name));
  }
  say(names.length + ' programma\'s geëxporteerd.');
});

// The printout: what the program printed into LPT1.PRN, in code page 437,
// shown and printed as text with its box characters.
const printed = document.getElementById('printed');
const printoutText = document.getElementById('printout-text');
function printoutAsText() {
  const path = startDir + '/LPT1.PRN';
  if (!Module.FS.analyzePath(path).exists) return null;
  const bytes = Module.FS.readFile(path);
  const at = Module._malloc(bytes.length + 1);
  Module.HEAPU8.set(bytes, at);
  const out = Module._page_cp437_to_utf8(at, bytes.length);
  Module._free(at);
  const text = Module.UTF8ToString(out);
  Module._free(out);
  return text;
}
document.getElementById('printout').addEventListener('click', () => {
  const text = printoutAsText();
  if (text === null) { say('Er is nog niets afgedrukt.'); return; }
  printoutText.textContent = text;
  printed.hidden = false;
});
document.getElementById('print').addEventListener('click', () => window.print());
document.getElementById('download-printout').addEventListener('click', () =>
  download('AFDRUK.TXT', printoutText.textContent, 'text/plain; charset=utf-8'));
document.getElementById('close-printout').addEventListener('click', () => { printed.hidden = true; canvas.focus(); });

// A teacher's settings file takes the place of the program's own; the
// program reads it when it starts, and its access code guards the settings
// screen as on the desktop.
document.getElementById('settings').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  Module.FS.writeFile(startDir + '/WUXBMODU.INI', new Uint8Array(await file.arrayBuffer()));
  saveFiles();
  say('De instellingen zijn bewaard; ze gelden zodra de pagina opnieuw geladen is.');
});

// --- the board over Web Serial ---------------------------------------------
// The board the pupil chose: the reader queues what arrives, the card (the
// program's page serial line) takes it from its poll and writes through
// the writer. A page has Web Serial only in Chromium-type browsers and in a
// secure context (https, localhost).
const boardButton = document.getElementById('board');
const boardState = document.getElementById('board-state');
const boardChosen = 'varmolt-board';
const serial = {
  port: null, writer: null, queue: [], gone: false, waiting: null,
  switchOff: null,  // the card's switch-off messages, for a page that closes
  ready() { return this.port !== null && !this.gone; },
  // Up to `room` bytes that came; null once the board is gone and all is read.
  take(room) {
    if (!this.queue.length) return this.gone ? null : new Uint8Array(0);
    let size = 0;
    for (const b of this.queue) size += b.length;
    const all = new Uint8Array(size);
    let at = 0;
    for (const b of this.queue) { all.set(b, at); at += b.length; }
    this.queue = all.length > room ? [all.subarray(room)] : [];
    return all.subarray(0, Math.min(room, all.length));
  },
  send(bytes) {
    if (!this.ready() || !this.writer) return false;
    this.writer.write(bytes).catch(() => boardLost());
    return true;
  },
  // Until bytes come, the board goes or `ms` passed.
  wait(ms) {
    if (this.queue.length || this.gone) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(() => { this.waiting = null; resolve(); }, ms);
      this.waiting = () => { clearTimeout(timer); this.waiting = null; resolve(); };
    });
  },
  arrived(bytes) {
    this.queue.push(bytes);
    if (this.waiting) this.waiting();
  },
};

function boardLost() {
  if (serial.gone) return;
  serial.gone = true;
  if (serial.waiting) serial.waiting();
  boardState.textContent = 'Het Arduino-bord is losgekoppeld. Het programma gaat door met de ingangen zoals ' +
    'het bord ze het laatst meldde. Sluit het bord weer aan en kies opnieuw "Arduino verbinden".';
  boardButton.disabled = false;
  boardButton.textContent = 'Arduino verbinden';
}

async function readBoard(port) {
  try {
    const reader = port.readable.getReader();
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      if (value && value.length) serial.arrived(value);
    }
  } catch { /* the board went away */ }
  boardLost();
}

// Where the browser offers no Web Serial, the virtual card is all there is.
function serialMissing() {
  if (!window.isSecureContext)
    return 'Deze pagina is niet via https (of vanaf deze computer) geopend: de browser geeft dan geen toegang ' +
      'tot een Arduino-bord. De virtuele kaart werkt wel.';
  if (!('serial' in navigator))
    return 'Deze browser kan geen Arduino-bord aansluiten (geen Web Serial; Chrome en Edge kunnen het wel). ' +
      'De virtuele kaart werkt wel.';
  return '';
}

// The board chosen before the page (re)started, opened: it is the card.
async function openChosenBoard() {
  if (serialMissing() || !sessionStorage.getItem(boardChosen)) return false;
  const [port] = await navigator.serial.getPorts();
  if (!port) return false;
  try {
    await port.open({ baudRate: 57600 });
  } catch (e) {
    console.error('the board cannot be opened:', e);
    boardState.textContent = 'Het Arduino-bord kan niet geopend worden (is het in gebruik door een ander ' +
      'programma of tabblad?). Het programma werkt met de virtuele kaart.';
    return false;
  }
  serial.port = port;
  serial.writer = port.writable.getWriter();
  readBoard(port);
  navigator.serial.addEventListener('disconnect', (e) => { if (e.target === port || e.port === port) boardLost(); });
  boardButton.disabled = true;
  boardButton.textContent = 'Arduino verbonden';
  boardState.textContent = 'Het programma werkt met het Arduino-bord.';
  return true;
}

// The port is asked for in the click (the browser wants the pupil's
// gesture); the program starts again on it, as it sets a card up only at
// its start.
boardButton.addEventListener('click', async () => {
  let port;
  try {
    port = await navigator.serial.requestPort();
  } catch {
    boardState.textContent = 'Geen bord gekozen; het programma werkt met de virtuele kaart.';
    canvas.focus();
    return;
  }
  if (!port) return;
  sessionStorage.setItem(boardChosen, '1');
  location.reload();
});

{
  const missing = serialMissing();
  if (missing) {
    boardButton.disabled = true;
    boardButton.title = missing;
    boardState.textContent = missing;
  }
}

// A page that closes (or reloads) may still begin a write, but the browser
// waits for none: the switch-off goes out when the port's writer takes it
// before the page is gone.
function boardOff() {
  if (serial.ready() && serial.writer && serial.switchOff) serial.writer.write(serial.switchOff).catch(() => {});
}
window.addEventListener('beforeunload', boardOff);

// --- what the program calls --------------------------------------------
const page = {
  present(pointer, w, h) {
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, w * h * 4);
    context.putImageData(new ImageData(pixels, w, h), 0, 0);
    // For the benchmarks: how many frames, and when the first came.
    if (!window.varmoltFrames) window.varmoltFirstFrame = performance.now();
    window.varmoltFrames = (window.varmoltFrames || 0) + 1;
  },
  nextEvent(out, key, keySize) {
    const e = events.shift();
    if (!e) return 0;
    const ints = Module.HEAP32.subarray(out >> 2, (out >> 2) + 5);
    if (e.kind === Kind.KeyDown) {
      ints[0] = e.mods;
      ints[1] = e.repeat;
      Module.stringToUTF8(e.key, key, keySize);
    } else {
      ints[0] = e.a | 0; ints[1] = e.b | 0; ints[2] = e.c | 0; ints[3] = e.d | 0;
    }
    return e.kind;
  },
  // Gives the browser its turn: until `ms` passed or input came.
  wait(ms) {
    return new Promise((resolve) => {
      let timer = null;
      const done = () => { clearTimeout(timer); wakeUp = null; resolve(); };
      if (events.length) { setTimeout(done, 0); return; }
      wakeUp = done;
      timer = setTimeout(done, ms);
    });
  },
  tone,
  serial,
  hostArrow(show) { canvas.style.cursor = show ? 'default' : 'none'; },
  // At the next turn of the page: a save's fsync comes before the file
  // takes its name.
  filesChanged() { setTimeout(saveFiles, 0); },
};

var Module = {
  page,
  noInitialRun: true,
  wasmBinary: inside ? fromBase64(inside.wasm) : undefined,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onRuntimeInitialized() {
    Module._umask(0o022);
    Promise.all([mountDrives(), openChosenBoard()]).then(([, board]) => {
      canvas.focus();
      let status = 0;
      // A page of a school's own may give the program more options
      // (`varmoltArguments`, before page.js).
      const args = ['--dir', startDir, ...(board ? ['--card', 'firmata:page'] : []), ...(window.varmoltArguments || [])];
      try {
        status = Module.callMain(args);
      } catch (e) {
        if (!(e && e.name === 'ExitStatus')) throw e;
        status = e.status;
      }
      return status;
    });
  },
  onExit(status) {
    saveFiles();
    say(status === 0 ? 'Het programma is gestopt. Laad de pagina opnieuw om verder te gaan.'
                     : 'Het programma is gestopt met een fout (' + status + '); de melding staat in de console.');
  },
};
// Without a network the page works from the files a service worker keeps;
// a page opened from a file has none.
if ('serviceWorker' in navigator && (location.protocol === 'https:' || ['localhost', '127.0.0.1'].includes(location.hostname)))
  navigator.serviceWorker.register('sw.js').catch(() => {});
window.addEventListener('pagehide', () => { boardOff(); push({ kind: Kind.Closing }); saveFiles(); });
