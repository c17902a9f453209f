// A board with the stock StandardFirmata as the page's navigator.serial sees
// it: installed in the page before its scripts (evaluateOnNewDocument), so
// it must hold everything it uses. It answers as the firmware does (protocol
// 2.4, an Uno's pins), reports a port when one of its input pins changes and
// when its reporting is switched on, and the analog channels every sampling
// interval; window.fakeBoard lets the test set the pins and see the outputs.
export function installFakeFirmata() {
  const uno = 20, analogFrom = 14;
  const pwmPins = [3, 5, 6, 9, 10, 11];
  const board = {
    modes: [], outputs: [0, 0, 0], pwm: [], levels: new Array(uno).fill(0),
    analogMillivolts: [2500, 0, 0, 0, 0, 0],
    reportedPorts: new Set(), reportedChannels: new Set(), samplingMs: 19,
    received: [], open: false, toPage: null, timer: null,
    // What the card's outputs D2-D9 and PWM on D10 went through, in order.
    changes: [],
  };
  window.fakeBoard = board;
  const send = (bytes) => { if (board.toPage) board.toPage.enqueue(new Uint8Array(bytes)); };
  const sevenBit = (text) => [...text].flatMap((c) => [c.charCodeAt(0) & 0x7f, c.charCodeAt(0) >> 7]);
  const announce = () => {
    send([0xf9, 2, 4]);
    send([0xf0, 0x79, 2, 4, ...sevenBit('StandardFirmata.ino'), 0xf7]);
  };
  const portBits = (p) => {
    let bits = 0;
    for (let i = 0; i < 8; ++i) {
      const pin = 8 * p + i;
      if (pin < uno && board.modes[pin] === 0 && board.levels[pin]) bits |= 1 << i;
    }
    return bits;
  };
  const reportPort = (p) => { const b = portBits(p); send([0x90 + p, b & 0x7f, b >> 7]); };
  const noteOutputs = () => {
    const now = [((board.outputs[0] >> 2) & 0x3f) | ((board.outputs[1] & 3) << 6), board.pwm[10] || 0];
    const last = board.changes[board.changes.length - 1];
    if (!last || last[0] !== now[0] || last[1] !== now[1]) board.changes.push(now);
  };
  const capabilities = () => {
    const out = [0xf0, 0x6c];
    for (let pin = 0; pin < uno; ++pin) {
      if (pin >= 2) out.push(0, 1, 1, 1);
      if (pwmPins.includes(pin)) out.push(3, 8);
      if (pin >= 2) out.push(4, 14);
      if (pin >= analogFrom) out.push(2, 10);
      out.push(0x7f);
    }
    return [...out, 0xf7];
  };
  const mapping = () => [0xf0, 0x6a, ...Array.from({ length: uno }, (_, p) => (p >= analogFrom ? p - analogFrom : 127)), 0xf7];
  const sample = () => {
    for (const ch of board.reportedChannels) {
      const v = Math.round(board.analogMillivolts[ch] * 1023 / 5000);
      send([0xe0 + ch, v & 0x7f, v >> 7]);
    }
    board.timer = setTimeout(sample, board.samplingMs);
  };
  let pending = [];
  const take = (bytes) => {
    for (const b of bytes) {
      if (b & 0x80 && pending[0] !== 0xf0) pending = [];
      pending.push(b);
      const m = pending, c = m[0];
      if (c === 0xf9 && m.length === 1) { send([0xf9, 2, 4]); pending = []; }
      else if (c === 0xff) { board.reportedPorts.clear(); board.reportedChannels.clear(); pending = []; }
      else if (c === 0xf0 && b === 0xf7) {
        if (m[1] === 0x79) send([0xf0, 0x79, 2, 4, ...sevenBit('StandardFirmata.ino'), 0xf7]);
        if (m[1] === 0x6b) send(capabilities());
        if (m[1] === 0x69) send(mapping());
        if (m[1] === 0x7a) board.samplingMs = m[2] | (m[3] << 7);
        pending = [];
      } else if (c === 0xf4 && m.length === 3) { board.modes[m[1]] = m[2]; pending = []; }
      else if ((c & 0xf0) === 0x90 && m.length === 3) {
        board.outputs[c & 0x0f] = m[1] | (m[2] << 7); noteOutputs(); pending = [];
      } else if ((c & 0xf0) === 0xe0 && m.length === 3) {
        board.pwm[c & 0x0f] = m[1] | (m[2] << 7); noteOutputs(); pending = [];
      } else if ((c & 0xf0) === 0xd0 && m.length === 2) {
        if (m[1]) { board.reportedPorts.add(c & 0x0f); reportPort(c & 0x0f); } else board.reportedPorts.delete(c & 0x0f);
        pending = [];
      } else if ((c & 0xf0) === 0xc0 && m.length === 2) {
        if (m[1]) board.reportedChannels.add(c & 0x0f); else board.reportedChannels.delete(c & 0x0f);
        pending = [];
      } else if (!(c & 0x80)) pending = [];
    }
  };
  board.setPin = (pin, level) => {
    board.levels[pin] = level ? 1 : 0;
    const p = pin >> 3;
    if (board.reportedPorts.has(p)) reportPort(p);
  };
  const serial = new EventTarget();
  const port = new EventTarget();
  Object.assign(port, {
    readable: null, writable: null,
    async open({ baudRate }) {
      if (board.open) throw new DOMException('The port is already open.', 'InvalidStateError');
      board.baud = baudRate;
      board.open = true;
      port.readable = new ReadableStream({ start(c) { board.toPage = c; } });
      port.writable = new WritableStream({ write(chunk) { board.received.push(...chunk); board.onReceive?.(chunk); take(chunk); } });
      // The board restarts as the line opens and announces itself once booted.
      setTimeout(() => { announce(); sample(); }, 200);
    },
    async close() { board.open = false; },
    getInfo() { return { usbVendorId: 0x2341, usbProductId: 0x0043 }; },
  });
  // The cable pulled: the reader ends in an error and the port is gone.
  board.unplug = () => {
    clearTimeout(board.timer);
    board.toPage.error(new DOMException('The device has been lost.', 'NetworkError'));
    board.toPage = null;
    const e = new Event('disconnect');
    Object.defineProperty(e, 'target', { value: port });
    serial.dispatchEvent(e);
  };
  const granted = 'fake-board-granted';
  serial.requestPort = async () => { sessionStorage.setItem(granted, '1'); return port; };
  serial.getPorts = async () => (sessionStorage.getItem(granted) ? [port] : []);
  Object.defineProperty(Navigator.prototype, 'serial', { get: () => serial, configurable: true });
}
