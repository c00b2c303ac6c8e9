// The play page: one program in a terminal on the page.
//
// The program runs in a worker of the module (programs.js) and reads what
// is typed from a ring in the memory the page shares with it (see
// console/web/platform.cpp for its layout).  The page is the terminal's
// line discipline: it echoes what is typed, erases with Backspace, hands
// over a whole line at Enter, ends the input with Ctrl-D at the start of
// a line and stops the program with Ctrl-C.  When the program reads keys
// raw, each key goes to it at once, unechoed.
'use strict';

const kCols = 100;
const kRows = 32;
const kFontFamily = 'Nanum Gothic Coding';
const kFontSize = 15;  // px, where the screen has room for it
const kBook = 'book.txt';

// Ring fields, as 32-bit words, and where its data starts.
const kEvents = 0, kHead = 1, kTail = 2, kEnded = 3, kRaw = 4, kInterrupt = 6, kReading = 7,
      kWrites = 8;
const kRingData = 36;
const kRingSize = 1 << 16;

const params = new URLSearchParams(location.search);
const programName = params.get('p') || 'guessnum';
const statusLine = document.getElementById('status');
const encoder = new TextEncoder();

let term = null;
let widthOf = null;       // cells the terminal gives a code point, once its table is there
let ring = null;          // {words: Int32Array, data: Uint8Array}
let line = [];            // the line being typed, one character per element
let running = false;
let writesTaken = 0;      // output the program handed over, as the page got it
let writesInFlight = 0;   // output handed to the terminal, not yet drawn
let firstOutputAt = null; // when the program's first output was in the terminal
let siteCached = false;   // the service worker holds every file of the site

// Bytes typed but not yet in the ring (before it is there, or while it is
// full), oldest first.  A long paste waits here in one piece and goes in
// as the program reads, so handing it over costs time in its length.
const typed = {chunks: [], offset: 0, length: 0};
let flushTimer = null;

function say(text) {
  statusLine.textContent = text;
}

// ---- settings, kept across visits --------------------------------------

function setting(id, key, changed) {
  const box = document.getElementById(id);
  box.checked = localStorage.getItem(key) === '1';
  box.addEventListener('change', () => {
    localStorage.setItem(key, box.checked ? '1' : '0');
    changed(box.checked);
    // Keys go on to the program, not to the box.
    if (term) term.focus();
  });
  return box;
}

const screenReaderBox = setting('screen-reader', 'screenReader', (on) => {
  if (term) term.options.screenReaderMode = on;
});
const noColorBox = setting('no-color', 'noColor', () => {
  say('색 설정은 다시 시작하면 적용됩니다.');
});

// ---- the input ring ------------------------------------------------------

function attachRing(buffer, address) {
  ring = {
    words: new Int32Array(buffer, address, kRingData / 4),
    data: new Uint8Array(buffer, address + kRingData, kRingSize),
  };
  // Ctrl-C came before the program was there.
  if (!running) Atomics.store(ring.words, kInterrupt, 1);
  flushTyped();
}

function wakeProgram() {
  Atomics.add(ring.words, kEvents, 1);
  Atomics.notify(ring.words, kEvents);
}

// Moves typed bytes into the ring as far as there is room; the rest waits
// for the program to read.
function flushTyped() {
  flushTimer = null;
  if (!ring || typed.length === 0) return;
  const head = Atomics.load(ring.words, kHead) >>> 0;
  const tail = Atomics.load(ring.words, kTail) >>> 0;
  const room = kRingSize - ((head - tail) >>> 0);
  let n = 0;
  while (n < room && typed.chunks.length > 0) {
    const chunk = typed.chunks[0];
    const part = chunk.subarray(typed.offset, typed.offset + Math.min(room - n, chunk.length - typed.offset));
    const at = (head + n) % kRingSize;
    const first = Math.min(part.length, kRingSize - at);
    ring.data.set(part.subarray(0, first), at);
    ring.data.set(part.subarray(first), 0);
    n += part.length;
    typed.offset += part.length;
    if (typed.offset === chunk.length) {
      typed.chunks.shift();
      typed.offset = 0;
    }
  }
  typed.length -= n;
  Atomics.store(ring.words, kHead, (head + n) | 0);
  wakeProgram();
  if (typed.length > 0) flushTimer = setTimeout(flushTyped, 5);
}

function send(text) {
  const bytes = encoder.encode(text);
  if (bytes.length === 0) return;
  typed.chunks.push(bytes);
  typed.length += bytes.length;
  if (flushTimer === null) flushTyped();
}

function endInput() {
  if (!ring) return;
  Atomics.store(ring.words, kEnded, 1);
  wakeProgram();
}

function rawKeys() {
  return ring !== null && Atomics.load(ring.words, kRaw) !== 0;
}

// The program discards what was typed ahead, as a terminal's input flush
// does: what waits in the ring and here, and the half-typed line, though
// its echo stays on the screen.  The program's thread waits meanwhile.
function discardTyped() {
  typed.chunks = [];
  typed.offset = 0;
  typed.length = 0;
  line = [];
  if (ring) Atomics.store(ring.words, kTail, Atomics.load(ring.words, kHead));
}

// ---- the line discipline -------------------------------------------------

// Cells a character takes on the terminal, by the terminal's own table:
// two for Hangul, emoji and the other wide characters.
function cellsOf(ch) {
  const cp = ch.codePointAt(0);
  if (widthOf) return widthOf(cp);
  return (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0xa4cf) ||
         (cp >= 0xac00 && cp <= 0xd7a3) || (cp >= 0xf900 && cp <= 0xfaff) ||
         (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
         (cp >= 0xffe0 && cp <= 0xffe6) || cp >= 0x1f300 ? 2 : 1;
}

// What one typed character does to the line; returns the echo.
function lineInput(ch) {
  switch (ch) {
    case '\r':
    case '\n':
      send(line.join('') + '\n');
      line = [];
      return '\r\n';
    case '\x7f':
    case '\b': {
      const last = line.pop();
      if (last === undefined) return '';
      const n = cellsOf(last);
      return '\b'.repeat(n) + ' '.repeat(n) + '\b'.repeat(n);
    }
    case '\x15': {  // Ctrl-U: the whole line
      let echo = '';
      while (line.length > 0) echo += lineInput('\b');
      return echo;
    }
    case '\x04':  // Ctrl-D: ends the input at the start of a line
      if (line.length === 0) {
        endInput();
      } else {
        send(line.join(''));
        line = [];
      }
      return '';
    default:
      if (ch < ' ' && ch !== '\t') return '';
      line.push(ch);
      return ch;
  }
}

function onTyped(data) {
  if (!running || !term) return;
  const stop = data.indexOf('\x03');
  if (stop >= 0) {
    interrupt();
    return;
  }
  if (rawKeys()) {
    send(data);
    return;
  }
  if (data.startsWith('\x1b')) return;  // cursor and function keys
  // A paste comes as one piece: its echo goes to the terminal at once.
  let echo = '';
  for (const ch of data) echo += lineInput(ch);
  if (echo) term.write(echo);
}

// ---- starting and ending -------------------------------------------------

// Ctrl-C: the program is asked to stop at its next wait, as a terminal's
// interrupt ends it; one that does not get there soon is stopped outright.
function interrupt() {
  term.write('^C');
  if (ring) {
    Atomics.store(ring.words, kInterrupt, 1);
    wakeProgram();
  }
  setTimeout(() => {
    if (!running) return;
    ended(130);
    if (typeof PThread !== 'undefined') PThread.terminateAllThreads();
  }, ring ? 500 : 0);
}

let exitStatus = null;

function ended(status) {
  if (!running) return;
  running = false;
  exitStatus = status;
  // Colours reset and the cursor shown, whatever the program left.
  show('\x1b[0m\x1b[?25h');
  if (status === 130) {
    say('Ctrl-C로 프로그램을 중단했습니다. 다시 시작할 수 있습니다.');
  } else {
    say(`프로그램이 끝났습니다 (종료 상태 ${status}). 다시 시작할 수 있습니다.`);
  }
  updateKeys();
  document.getElementById('restart').focus();
}

// The terminal measures its cells when it opens: the font's text file,
// which holds every character the programs print (made by web/fonts.py),
// must be there first.  The rest of the font comes in slices, each fetched
// when one of its characters is first drawn (a name typed in Hangul).  The
// terminal keeps each character's width as it first measured it, which for
// a character whose slice was still on its way is the width of a stand-in
// font: when a slice arrives, it measures again.
async function loadFont() {
  await document.fonts.load(`15px '${kFontFamily}'`, 'W');
  document.fonts.addEventListener('loadingdone', (event) => {
    if (!term || !event.fontfaces.some((f) => f.family.replace(/["']/g, '') === kFontFamily)) return;
    const family = term.options.fontFamily;
    term.options.fontFamily = family.includes("'") ? family.replace(/'/g, '"') : family.replace(/"/g, "'");
  });
}

// The terminal's script (xterm.js, preloaded by play.html) runs once the
// program's module has run, so that the program's thread starts while the
// terminal's script runs.
function terminalLoaded() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'xterm/xterm.js';
    script.addEventListener('load', resolve);
    script.addEventListener('error', () => reject(new Error('xterm/xterm.js did not load')));
    const module = document.querySelector('script[src="programs.js"]');
    if (module) {
      const next = () => document.head.appendChild(script);
      module.addEventListener('load', next);
      module.addEventListener('error', next);
    } else {
      document.head.appendChild(script);
    }
  });
}

function openTerminal() {
  // The name a screen reader gives the terminal's input.
  Terminal.strings.promptLabel = '터미널 입력';
  term = new Terminal({
    cols: kCols,
    rows: kRows,
    fontFamily: `'${kFontFamily}', monospace`,
    fontSize: kFontSize,
    scrollback: 1000,
    convertEol: true,  // a line end starts the next line, as a tty's output does
    screenReaderMode: screenReaderBox.checked,
    theme: {background: '#000000', foreground: '#c0c0c0'},
    allowProposedApi: true,  // the table of wide characters (term.unicode)
  });
  term.open(document.getElementById('terminal'));
  term.onData(onTyped);
  term.onCursorMove(keepCursorInView);
  fitTerminal();
  term.focus();
  for (const step of beforeTerminal) step();
  beforeTerminal = [];
  loadWideTable();
}

// Emoji and the other wide characters of recent Unicode take two cells,
// as the font draws them: the terminal's table for them comes after the
// first screen, which has none.
function loadWideTable() {
  const script = document.createElement('script');
  script.src = 'xterm/addon-unicode11.js';
  script.onload = () => {
    new Unicode11Addon.Unicode11Addon().activate({
      unicode: {
        register(provider) {
          term.unicode.register(provider);
          term.unicode.activeVersion = provider.version;
          widthOf = (cp) => provider.wcwidth(cp);
        },
      },
    });
  };
  document.head.appendChild(script);
}

// ---- small screens -------------------------------------------------------

// The whole 100-column screen is seen at once: where the page is narrower
// than the terminal at its full size, the font shrinks until every column
// (and the scroll bar beside them) fits.  The browser's own zoom then
// reads any part larger.  Panning a screen wider than the page while
// typing would hide half of each picture and table.
function fitTerminal() {
  const box = document.getElementById('terminal');
  const screenElement = term.element.querySelector('.xterm-screen');
  const bar = term.element.querySelector('.scrollbar.vertical');
  const barWidth = bar ? bar.getBoundingClientRect().width || 14 : 14;
  const style = getComputedStyle(box);
  const room = box.parentElement.clientWidth - parseFloat(style.marginLeft) -
               parseFloat(style.marginRight) - barWidth;
  for (let tries = 0; tries < 4; ++tries) {
    const width = screenElement.getBoundingClientRect().width;
    const size = term.options.fontSize;
    let wanted = Math.min(kFontSize, Math.floor((size * room / width) * 4) / 4);
    if (width > room && wanted >= size) wanted = size - 0.25;
    if (wanted === size || wanted < 4) break;
    term.options.fontSize = wanted;
  }
  box.style.width = `${screenElement.getBoundingClientRect().width + barWidth}px`;
}

// The row being typed on stays in sight, above an on-screen keyboard
// (which narrows the visual viewport, not the page).
function keepCursorInView() {
  if (!term || document.activeElement !== term.textarea) return;
  const view = window.visualViewport;
  const top = view ? view.offsetTop : 0;
  const height = view ? view.height : window.innerHeight;
  const screenRect = term.element.querySelector('.xterm-screen').getBoundingClientRect();
  const rowHeight = screenRect.height / term.rows;
  const rowTop = screenRect.top + term.buffer.active.cursorY * rowHeight;
  const rowBottom = rowTop + rowHeight;
  if (rowBottom > top + height) {
    window.scrollBy(0, rowBottom - (top + height) + rowHeight);
  } else if (rowTop < top) {
    window.scrollBy(0, rowTop - top - rowHeight);
  }
}

// The keys a phone's keyboard lacks, shown where there is no keyboard.
// Pressing one leaves the focus where it is, so an open on-screen
// keyboard stays open.
const kKeys = {space: ' ', enter: '\r', 'ctrl-c': '\x03', 'ctrl-d': '\x04', any: '\r'};

function setUpKeys() {
  for (const button of document.querySelectorAll('#keys button')) {
    button.addEventListener('pointerdown', (e) => e.preventDefault());
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      const key = kKeys[button.dataset.key];
      if (button.dataset.key === 'any' && !rawKeys()) return;
      onTyped(key);
    });
  }
  setInterval(updateKeys, 250);
}

// "Any key" is for the pauses, where the program reads single keys.
function updateKeys() {
  const any = document.querySelector('#keys [data-key="any"]');
  if (any) any.disabled = !running || !rawKeys();
}

// ---- files the programs write: the browser's storage --------------------

function storageKey(name) {
  return `file:${name}`;
}

// Why the storage refused a write, in the page's words.
function storageFailure(e) {
  if (e && (e.name === 'QuotaExceededError' || e.code === 22)) {
    return '브라우저의 저장 공간이 가득 찼습니다';
  }
  if (e && e.name === 'SecurityError') return '이 브라우저가 페이지의 저장소 사용을 막았습니다';
  return `브라우저의 저장소가 받아 주지 않았습니다 (${e && e.name ? e.name : e})`;
}

// Appends a whole block to a file kept in the storage; the reason when the
// storage refused it, empty when it took it.
function appendFile(name, text) {
  try {
    localStorage.setItem(storageKey(name), (localStorage.getItem(storageKey(name)) ?? '') + text);
  } catch (e) {
    return storageFailure(e);
  }
  showBook();
  return '';
}

function showBook() {
  let stored = null;
  try {
    stored = localStorage.getItem(storageKey(kBook));
  } catch {
    // No storage: nothing to offer.
  }
  const section = document.getElementById('book');
  section.hidden = programName !== 'addrbook' && stored === null;
  document.getElementById('book-download').disabled = stored === null;
  document.getElementById('book-empty').disabled = stored === null;
}

function downloadBook() {
  const text = localStorage.getItem(storageKey(kBook)) ?? '';
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain;charset=utf-8'}));
  link.download = kBook;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function emptyBook() {
  if (!confirm('book.txt의 내용을 모두 지울까요?')) return;
  localStorage.removeItem(storageKey(kBook));
  showBook();
  say('book.txt를 비웠습니다.');
}

// The program starts while the font still loads: what it writes before
// the terminal is open waits here.
let beforeTerminal = [];

function show(data) {
  ++writesInFlight;
  const drawn = () => {
    --writesInFlight;
    if (firstOutputAt === null) {
      firstOutputAt = performance.now();
      // A few seconds on: what the first screens need comes first.
      setTimeout(keepSiteOffline, 3000);
    }
  };
  if (term) {
    term.write(data, drawn);
  } else {
    beforeTerminal.push(() => term.write(data, drawn));
  }
}

// What the backend calls, on the page's thread.
const webConsole = {
  attach: attachRing,
  write(bytes) {
    ++writesTaken;
    // After Ctrl-C the program's last words are not shown.
    if (running) show(bytes);
  },
  resize(cols, rows) {
    const resize = () => {
      term.resize(cols, rows);
      fitTerminal();
    };
    if (term) {
      resize();
    } else {
      beforeTerminal.push(resize);
    }
  },
  noColor() {
    return noColorBox.checked;
  },
  discard: discardTyped,
  appendFile,
};

function startProgram() {
  running = true;
  window.Module = {
    thisProgram: programName,
    arguments: [],
    webConsole,
    print(text) {
      if (running) show(text + '\r\n');
    },
    // Once the program has ended, what its stopped threads say is not its
    // own output.
    printErr(text) {
      if (running) show(text + '\r\n');
    },
    onExit: ended,
  };
  const script = document.createElement('script');
  script.src = 'programs.js';
  script.onerror = () => {
    cannotRun('프로그램 파일(programs.js)을 불러오지 못했습니다. 연결을 확인하고 다시 시작해 주십시오.');
    ended(1);
  };
  document.body.appendChild(script);
}

// Shown in the terminal and below it, so the page is never a blank
// terminal.
function cannotRun(text) {
  say(text);
  show(`\x1b[0;93m${text}\x1b[0m\r\n`);
}

// ---- the service worker: isolation and the site offline ----------------

// Threads need a cross-origin isolated page.  A server that cannot send
// the two headers gets them from our service worker.  A page it did not
// serve (the first visit, or a reload that bypassed it) loads once more
// through it.  Resolves to true when the page reloads.
async function isolate() {
  if (crossOriginIsolated || !('serviceWorker' in navigator) || !isSecureContext) return false;
  try {
    await navigator.serviceWorker.register('sw.js');
    await navigator.serviceWorker.ready;
  } catch {
    return false;
  }
  const reloads = Number(sessionStorage.getItem('isolationReloads') || 0);
  if (reloads >= 2) return false;
  sessionStorage.setItem('isolationReloads', String(reloads + 1));
  // A new visit of the same address, not a reload: a reload may repeat
  // how the last one was made, past the service worker.
  location.replace(location.href);
  return true;
}

// After the program's first screen, the service worker is asked to keep
// every file of the site, so the index and every program open offline
// from then on.  (Not before: the first screen should not share the
// network with the rest of the site.)
async function keepSiteOffline() {
  if (!('serviceWorker' in navigator) || !isSecureContext) return;
  try {
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (event.data === 'site-cached') siteCached = true;
    });
    await navigator.serviceWorker.register('sw.js');
    const registration = await navigator.serviceWorker.ready;
    registration.active.postMessage('cache-site');
  } catch {
    // No service worker (a private window, say): the site stays online.
  }
}

// What the browser lacks for the programs, named; empty when nothing.
function missing() {
  if (typeof WebAssembly !== 'object') return 'WebAssembly를 지원하지 않습니다';
  if (typeof SharedArrayBuffer === 'undefined' || typeof Atomics !== 'object') {
    return '프로그램의 스레드가 함께 쓰는 메모리(SharedArrayBuffer)가 없습니다';
  }
  if (!crossOriginIsolated) {
    return '페이지가 교차 출처 격리(cross-origin isolation)되지 않았습니다' +
        ('serviceWorker' in navigator ? '' : ' (서비스 워커를 쓸 수 없습니다)');
  }
  return '';
}

function setTitle() {
  let names = {};
  try {
    names = JSON.parse(document.getElementById('program-names').textContent);
  } catch {
    // Left as the code name.
  }
  const name = names[programName] ?? programName;
  document.getElementById('title').textContent = name;
  document.title = `${name} - 한국어 콘솔 프로그램`;
}

async function main() {
  setTitle();
  document.getElementById('restart').addEventListener('click', () => location.reload());
  document.getElementById('book-download').addEventListener('click', downloadBook);
  document.getElementById('book-empty').addEventListener('click', emptyBook);
  setUpKeys();
  showBook();
  window.addEventListener('resize', () => {
    if (!term) return;
    fitTerminal();
    keepCursorInView();
  });
  window.visualViewport?.addEventListener('resize', keepCursorInView);
  if (await isolate()) return;
  sessionStorage.removeItem('isolationReloads');
  const lacking = missing();
  // The module loads and starts while the font loads.
  if (!lacking) startProgram();
  await Promise.all([loadFont(), terminalLoaded()]);
  openTerminal();
  if (lacking) {
    cannotRun(`이 브라우저에서는 프로그램을 실행할 수 없습니다: ${lacking}. ` +
              '최신 Chrome, Edge, Firefox 또는 Safari에서 열어 주십시오.');
  }
}

// For the browser tests and web/bench/: the terminal, how the program
// ended, when its first output was there (ms after navigation), and
// whether it has shown everything and waits for input, as a person waits
// for the prompt.
window.play = {
  get term() { return term; },
  get exitStatus() { return exitStatus; },
  get firstOutputAt() { return firstOutputAt; },
  get siteCached() { return siteCached; },
  waitingForInput() {
    return ring !== null && typed.length === 0 && writesInFlight === 0 &&
        Atomics.load(ring.words, kWrites) === writesTaken &&
        Atomics.load(ring.words, kReading) === 1 &&
        Atomics.load(ring.words, kHead) === Atomics.load(ring.words, kTail);
  },
};
main();
