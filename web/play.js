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
const kBook = 'book.txt';

// Ring fields, as 32-bit words, and where its data starts.
const kEvents = 0, kHead = 1, kTail = 2, kEnded = 3, kRaw = 4, kDiscards = 5,
      kInterrupt = 6, kReading = 7, kWrites = 8;
const kRingData = 36;
const kRingSize = 1 << 16;

const params = new URLSearchParams(location.search);
const programName = params.get('p') || 'guessnum';
const statusLine = document.getElementById('status');
const encoder = new TextEncoder();

let term = null;
let ring = null;          // {words: Int32Array, data: Uint8Array}
let pending = [];         // bytes typed before the ring was there, or while full
let line = [];            // the line being typed, one character per element
let discardsSeen = 0;
let running = false;
let writesTaken = 0;      // output the program handed over, as the page got it
let writesInFlight = 0;   // output handed to the terminal, not yet drawn
let firstOutputAt = null; // when the program's first output was in the terminal

function say(text) {
  statusLine.textContent = text;
}

// ---- settings, kept across visits --------------------------------------

function setting(id, key) {
  const box = document.getElementById(id);
  box.checked = localStorage.getItem(key) === '1';
  return box;
}

const screenReaderBox = setting('screen-reader', 'screenReader');
const noColorBox = setting('no-color', 'noColor');
screenReaderBox.addEventListener('change', () => {
  localStorage.setItem('screenReader', screenReaderBox.checked ? '1' : '0');
  if (term) term.options.screenReaderMode = screenReaderBox.checked;
});
noColorBox.addEventListener('change', () => {
  localStorage.setItem('noColor', noColorBox.checked ? '1' : '0');
  say('색 설정은 다시 시작하면 적용됩니다.');
});

// ---- the input ring ------------------------------------------------------

function attachRing(buffer, address) {
  ring = {
    words: new Int32Array(buffer, address, kRingData / 4),
    data: new Uint8Array(buffer, address + kRingData, kRingSize),
  };
  discardsSeen = Atomics.load(ring.words, kDiscards);
  flushPending();
}

function wakeProgram() {
  Atomics.add(ring.words, kEvents, 1);
  Atomics.notify(ring.words, kEvents);
}

// Moves typed bytes into the ring as far as there is room; the rest waits
// for the program to read.
function flushPending() {
  if (!ring || pending.length === 0) return;
  const head = Atomics.load(ring.words, kHead) >>> 0;
  const tail = Atomics.load(ring.words, kTail) >>> 0;
  const room = kRingSize - ((head - tail) >>> 0);
  const n = Math.min(room, pending.length);
  for (let i = 0; i < n; ++i) ring.data[(head + i) % kRingSize] = pending[i];
  pending = pending.slice(n);
  Atomics.store(ring.words, kHead, (head + n) | 0);
  wakeProgram();
  if (pending.length > 0) setTimeout(flushPending, 10);
}

function send(text) {
  for (const byte of encoder.encode(text)) pending.push(byte);
  flushPending();
}

function endInput() {
  if (!ring) return;
  Atomics.store(ring.words, kEnded, 1);
  wakeProgram();
}

function rawKeys() {
  return ring !== null && Atomics.load(ring.words, kRaw) !== 0;
}

// The program discarded what was typed ahead: the half-typed line goes
// too, though its echo stays on the screen, as on a terminal.
function noteDiscards() {
  if (!ring) return;
  const discards = Atomics.load(ring.words, kDiscards);
  if (discards !== discardsSeen) {
    discardsSeen = discards;
    line = [];
  }
}

// ---- the line discipline -------------------------------------------------

// Cells a character takes on the terminal: two for Hangul and the other
// wide characters.
function cellsOf(ch) {
  const cp = ch.codePointAt(0);
  const wide = (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0x303e) ||
      (cp >= 0x3041 && cp <= 0x33ff) || (cp >= 0x3400 && cp <= 0x4dbf) ||
      (cp >= 0x4e00 && cp <= 0x9fff) || (cp >= 0xa960 && cp <= 0xa97f) ||
      (cp >= 0xac00 && cp <= 0xd7a3) || (cp >= 0xf900 && cp <= 0xfaff) ||
      (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
      (cp >= 0xffe0 && cp <= 0xffe6) || (cp >= 0x20000 && cp <= 0x3fffd);
  return wide ? 2 : 1;
}

function eraseLast() {
  const ch = line.pop();
  if (ch === undefined) return;
  const n = cellsOf(ch);
  term.write('\b'.repeat(n) + ' '.repeat(n) + '\b'.repeat(n));
}

function lineInput(ch) {
  switch (ch) {
    case '\r':
    case '\n':
      term.write('\r\n');
      send(line.join('') + '\n');
      line = [];
      return;
    case '\x7f':
    case '\b':
      eraseLast();
      return;
    case '\x15':  // Ctrl-U: the whole line
      while (line.length > 0) eraseLast();
      return;
    case '\x04':  // Ctrl-D: ends the input at the start of a line
      if (line.length === 0) {
        endInput();
      } else {
        send(line.join(''));
        line = [];
      }
      return;
    default:
      if (ch < ' ' && ch !== '\t') return;
      line.push(ch);
      term.write(ch);
  }
}

function onTyped(data) {
  if (!running) return;
  if (data.includes('\x03')) {
    interrupt();
    return;
  }
  if (rawKeys()) {
    send(data);
    return;
  }
  noteDiscards();
  if (data.startsWith('\x1b')) return;  // cursor and function keys
  for (const ch of data) lineInput(ch);
}

// ---- starting and ending -------------------------------------------------

// Ctrl-C: the program is asked to stop at its next wait, as a terminal's
// interrupt ends it; one that does not get there is stopped outright.
function interrupt() {
  term.write('^C');
  if (ring) {
    Atomics.store(ring.words, kInterrupt, 1);
    wakeProgram();
  }
  setTimeout(() => {
    if (!running) return;
    if (typeof PThread !== 'undefined') PThread.terminateAllThreads();
    ended(130);
  }, 1000);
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
  term = new Terminal({
    cols: kCols,
    rows: kRows,
    fontFamily: `'${kFontFamily}', monospace`,
    fontSize: 15,
    scrollback: 1000,
    convertEol: true,  // a line end starts the next line, as a tty's output does
    screenReaderMode: screenReaderBox.checked,
    theme: {background: '#000000', foreground: '#c0c0c0'},
  });
  term.open(document.getElementById('terminal'));
  term.onData(onTyped);
  term.focus();
  for (const step of beforeTerminal) step();
  beforeTerminal = [];
}

// ---- files the programs write: the browser's storage --------------------

function storageKey(name) {
  return `file:${name}`;
}

// Appends a whole block to a file kept in the storage; the reason when the
// storage refused it, empty when it took it.
function appendFile(name, text) {
  try {
    localStorage.setItem(storageKey(name), (localStorage.getItem(storageKey(name)) ?? '') + text);
  } catch (e) {
    return e.message || String(e);
  }
  showBook();
  return '';
}

function showBook() {
  const stored = localStorage.getItem(storageKey(kBook));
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
    if (firstOutputAt === null) firstOutputAt = performance.now();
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
    show(bytes);
  },
  resize(cols, rows) {
    if (term) {
      term.resize(cols, rows);
    } else {
      beforeTerminal.push(() => term.resize(cols, rows));
    }
  },
  noColor() {
    return noColorBox.checked;
  },
  appendFile,
};

function startProgram() {
  running = true;
  window.Module = {
    thisProgram: programName,
    arguments: [],
    webConsole,
    print(text) {
      show(text + '\r\n');
    },
    printErr(text) {
      show(text + '\r\n');
    },
    onExit: ended,
  };
  const script = document.createElement('script');
  script.src = 'programs.js';
  document.body.appendChild(script);
}

// Threads need a cross-origin isolated page.  A server that cannot send
// the two headers gets them from our service worker, which takes over
// after one reload.
async function isolate() {
  if (crossOriginIsolated) return true;
  if (!('serviceWorker' in navigator)) return false;
  await navigator.serviceWorker.register('sw.js');
  await navigator.serviceWorker.ready;
  if (sessionStorage.getItem('isolationReload') === '1') return false;
  sessionStorage.setItem('isolationReload', '1');
  location.reload();
  return null;
}

async function main() {
  document.getElementById('title').textContent = programName;
  document.title = `${programName} - 한국어 콘솔 프로그램`;
  document.getElementById('restart').addEventListener('click', () => location.reload());
  document.getElementById('book-download').addEventListener('click', downloadBook);
  document.getElementById('book-empty').addEventListener('click', emptyBook);
  showBook();
  const isolated = await isolate();
  if (isolated === null) return;
  sessionStorage.removeItem('isolationReload');
  // The module loads and starts while the font loads.
  if (isolated) startProgram();
  await Promise.all([loadFont(), terminalLoaded()]);
  openTerminal();
  if (!isolated) {
    say('이 브라우저에서는 프로그램을 실행할 수 없습니다: 페이지가 교차 출처 격리되지 않았습니다.');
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
  waitingForInput() {
    return ring !== null && pending.length === 0 && writesInFlight === 0 &&
        Atomics.load(ring.words, kWrites) === writesTaken &&
        Atomics.load(ring.words, kReading) === 1 &&
        Atomics.load(ring.words, kHead) === Atomics.load(ring.words, kTail);
  },
};
main();
