// The play page on a phone, upright and sideways (Chromium's emulation of
// a 390 x 844 touch screen): the whole 100-column screen in the width the
// page has, no sideways scrolling, the typed row in sight above an
// on-screen keyboard, the row of keys a phone's keyboard lacks, typing
// through an input method, and Korean words never broken.  A screenshot
// of each program's first screen in both orientations is saved in
// build-web/screenshots/ (phone-portrait-NAME.png, phone-landscape-NAME.png).
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {PHONE_LANDSCAPE, PHONE_PORTRAIT, answer, assertRowsInOrder, exitStatus, openProgram,
        programs, saveScreenshot, screen, siteInBrowser, waitForText} from './harness.mjs';

// Every program of the table (cmake/programs.cmake).
const PROGRAMS = programs.map((p) => p.name);

// Where the terminal's screen, its last column and the typed row stand,
// against the page and what is in sight of it.
function layout(page) {
  return page.evaluate(() => {
    const term = window.play.term;
    const box = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const view = window.visualViewport;
    const rowHeight = box.height / term.rows;
    const cursorTop = box.top + term.buffer.active.cursorY * rowHeight;
    return {
      pageWidth: document.documentElement.scrollWidth,
      viewWidth: document.documentElement.clientWidth,
      screenLeft: box.left,
      screenRight: box.right,
      cellWidth: box.width / term.cols,
      cursorTop,
      cursorBottom: cursorTop + rowHeight,
      viewTop: view.offsetTop,
      viewBottom: view.offsetTop + view.height,
      keysShown: getComputedStyle(document.getElementById('keys')).display !== 'none',
    };
  });
}

// Korean words of the page (outside the terminal) that a line break cuts.
function brokenWords(page, selector) {
  return page.evaluate((selector) => {
    const broken = [];
    for (const root of document.querySelectorAll(selector)) {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.parentElement.closest('#terminal, script')) continue;
        for (const word of node.textContent.matchAll(/\S*[가-힣]\S*/g)) {
          const range = document.createRange();
          let top = null;
          for (let i = word.index; i < word.index + word[0].length; ++i) {
            range.setStart(node, i);
            range.setEnd(node, i + 1);
            const rect = range.getBoundingClientRect();
            if (rect.width === 0) continue;
            if (top === null) {
              top = rect.top;
            } else if (Math.abs(rect.top - top) > rect.height / 2) {
              broken.push(word[0]);
              break;
            }
          }
        }
      }
    }
    return broken;
  }, selector);
}

function tapKey(page, key) {
  return page.tap(`#keys [data-key="${key}"]`);
}

describe('on a phone', () => {
  const site = siteInBrowser();

  for (const [orientation, viewport] of [['portrait', PHONE_PORTRAIT],
                                         ['landscape', PHONE_LANDSCAPE]]) {
    test(`${orientation}: every program's screen fits the width, with the phone's keys`, async () => {
      for (const name of PROGRAMS) {
        const page = await openProgram(site.browser, site.url, name, '', viewport);
        try {
          await page.waitForFunction(() => window.play.firstOutputAt !== null);
          // The first prompt, or what a paced first screen has drawn by then.
          await page.waitForFunction(() => window.play.waitingForInput(), {timeout: 3000})
            .catch(() => {});
          const at = await layout(page);
          assert.ok(at.pageWidth <= at.viewWidth, `${name}: the page scrolls sideways`);
          assert.ok(at.screenLeft >= 0 && at.screenRight <= at.viewWidth + 0.5,
                    `${name}: columns ${at.screenLeft} to ${at.screenRight} of ${at.viewWidth} px`);
          assert.ok(at.cellWidth >= 3.5, `${name}: cells of ${at.cellWidth} px`);
          assert.ok(at.keysShown, `${name}: no row of keys`);
          assert.deepEqual(await brokenWords(page, 'body'), [], name);
          await saveScreenshot(page, `phone-${orientation}-${name}`);
        } finally {
          await page.close();
        }
      }
    });
  }

  test('the index fits a phone, its Korean words whole', async () => {
    const page = await site.browser.newPage();
    try {
      await page.setViewport(PHONE_PORTRAIT);
      await page.goto(site.url);
      assert.deepEqual(await brokenWords(page, 'main'), []);
      assert.ok(await page.evaluate(() =>
        document.documentElement.scrollWidth <= document.documentElement.clientWidth));
      await saveScreenshot(page, 'phone-portrait-index');
    } finally {
      await page.close();
    }
  });

  // Sideways, the 32 rows are taller than the screen: the row being typed
  // on is scrolled into sight, also when an on-screen keyboard takes half
  // of what was left.
  test('landscape: the typed row stays in sight above the keyboard', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum', '', PHONE_LANDSCAPE);
    try {
      for (let i = 0; i < 14; ++i) await answer(page, '5');
      await page.waitForFunction(() => window.play.waitingForInput());
      let at = await layout(page);
      assert.ok(at.cursorTop >= at.viewTop && at.cursorBottom <= at.viewBottom,
                `row ${at.cursorTop}-${at.cursorBottom} outside ${at.viewTop}-${at.viewBottom}`);
      await page.setViewport({...PHONE_LANDSCAPE, height: 190});
      await page.keyboard.type('1');
      await page.waitForFunction(() => window.play.term.buffer.active.cursorX > 0);
      await new Promise((r) => setTimeout(r, 200));
      at = await layout(page);
      assert.ok(at.cursorTop >= at.viewTop && at.cursorBottom <= at.viewBottom,
                `row ${at.cursorTop}-${at.cursorBottom} outside ${at.viewTop}-${at.viewBottom}`);
    } finally {
      await page.close();
    }
  });

  test('the keys a phone lacks: Enter, Space, Ctrl-D, Ctrl-C and any key', async () => {
    const page = await openProgram(site.browser, site.url, 'slotline', '', PHONE_PORTRAIT);
    try {
      // Typed through the phone's keyboard, ended by the Enter key.
      await page.waitForFunction(() => window.play.waitingForInput());
      await page.keyboard.sendCharacter('1');
      await tapKey(page, 'enter');
      await waitForText(page, '='.repeat(25));
      const payLine = async () => (await screen(page)).split('\n')[7] ?? '';
      for (let stops = 1; stops <= 5; ++stops) {
        await tapKey(page, 'space');
        const deadline = Date.now() + 10000;
        while ((await payLine()).split('>').length - 1 !== (stops < 5 ? 1 : 0) ||
               !new RegExp(`^(?: {4}\\d){${stops}}`).test(await payLine())) {
          assert.ok(Date.now() < deadline, `stop ${stops} never showed: ${await payLine()}`);
          await new Promise((r) => setTimeout(r, 50));
        }
      }
      await tapKey(page, 'ctrl-c');
      assert.equal(await exitStatus(page), 130);

      // "Any key" ends a pause; Ctrl-D ends the input.
      await page.goto(`${site.url}play.html?p=strcompare`);
      await page.waitForFunction(() => window.play && window.play.term);
      for (const line of ['a', 'b']) {
        await page.waitForFunction(() => window.play.waitingForInput());
        await page.keyboard.sendCharacter(line);
        await tapKey(page, 'enter');
      }
      await waitForText(page, '계속하려면 아무 키나 누르십시오');
      await page.waitForFunction(() => !document.querySelector('#keys [data-key="any"]').disabled);
      await tapKey(page, 'any');
      assert.equal(await exitStatus(page), 0);

      await page.goto(`${site.url}play.html?p=guessnum`);
      await page.waitForFunction(() => window.play && window.play.term);
      await page.waitForFunction(() => window.play.waitingForInput());
      await tapKey(page, 'ctrl-d');
      assert.equal(await exitStatus(page), 0);
    } finally {
      await page.close();
    }
  });

  // What a phone's Korean keyboard sends: syllables composed in place,
  // then committed.
  test('Hangul typed through an input method arrives', async () => {
    const page = await openProgram(site.browser, site.url, 'strcompare', '', PHONE_PORTRAIT);
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      const cdp = await page.createCDPSession();
      for (const [steps, syllable] of [[['ㅎ', '하', '한'], '한'], [['ㄱ', '그', '글'], '글']]) {
        for (const text of steps) {
          await cdp.send('Input.imeSetComposition', {text, selectionStart: 1, selectionEnd: 1});
        }
        await cdp.send('Input.insertText', {text: syllable});
      }
      await tapKey(page, 'enter');
      await answer(page, '한글');
      assertRowsInOrder(await waitForText(page, '두 문자열이 같습니다.'),
                        ['첫 번째 비교할 문자열 입력 : 한글', '두 번째 비교할 문자열 입력 : 한글']);
    } finally {
      await page.close();
    }
  });
});
