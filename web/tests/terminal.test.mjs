// The page as a terminal: its line discipline (echo, Backspace over
// Hangul, Enter, Ctrl-D, Ctrl-C and restart, paste), Hangul two cells
// wide, focus, raw keys, colours as cell attributes, and pictures drawn
// in place.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {answer, answerKey, assertRowsInOrder, exitStatus, openProgram, saveScreenshot, screen,
        siteInBrowser, waitForText} from './harness.mjs';

const S1 = '첫 번째 비교할 문자열 입력 : ';
const S2 = '두 번째 비교할 문자열 입력 : ';
const G = '숫자 입력(1부터 30까지) :';

// One cell of the terminal: its text, its width (2 for the first cell of a
// wide character, 0 for the cell it covers) and its colour (palette index,
// -1 for the default).
function cell(page, row, col) {
  return page.evaluate((row, col) => {
    const c = window.play.term.buffer.active.getLine(row).getCell(col);
    return {chars: c.getChars(), width: c.getWidth(),
            fg: c.isFgPalette() ? c.getFgColor() : -1};
  }, row, col);
}

async function ctrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

describe('the page as a terminal', () => {
  const site = siteInBrowser();

  test('the terminal has the focus when the page opens', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      await waitForText(page, G);
      assert.ok(await page.evaluate(() =>
        document.activeElement === window.play.term.textarea));
    } finally {
      await page.close();
    }
  });

  test('Backspace erases a Hangul syllable, two cells wide', async () => {
    const page = await openProgram(site.browser, site.url, 'strcompare');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      await page.keyboard.type('안녕하');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Enter');
      await answer(page, '안녕');
      const shown = await waitForText(page, '두 문자열이 같습니다.');
      assertRowsInOrder(shown, [S1 + '안녕', S2 + '안녕', '두 문자열이 같습니다.']);
      // The prompt's Hangul and the typed Hangul take two cells each; the
      // erased syllable's cells are blank.
      const first = await cell(page, 0, 0);
      assert.deepEqual([first.chars, first.width], ['첫', 2]);
      assert.equal((await cell(page, 0, 1)).width, 0);
      const at = S1.length + [...S1].filter((ch) => ch >= '가').length;  // cells of the prompt
      assert.deepEqual([(await cell(page, 0, at)).chars, (await cell(page, 0, at)).width], ['안', 2]);
      assert.equal((await cell(page, 0, at + 2)).chars, '녕');
      assert.equal((await cell(page, 0, at + 4)).chars.trim(), '');
      assert.equal((await cell(page, 0, at + 5)).chars.trim(), '');
      await answerKey(page, 'Enter');
      assert.equal(await exitStatus(page), 0);
    } finally {
      await page.close();
    }
  });

  function paste(page, text) {
    return page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      window.play.term.textarea.dispatchEvent(
        new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
  }

  test('pasted lines are typed lines', async () => {
    const page = await openProgram(site.browser, site.url, 'strcompare');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      await paste(page, 'abc\nabd\n');
      // Both lines are echoed at once, as a terminal echoes a paste; the
      // second prompt then finds its answer already typed.
      const shown = await waitForText(page, 'abd가 더 큽니다.');
      assertRowsInOrder(shown, [S1 + 'abc', 'abd', S2 + 'abd가 더 큽니다.']);
    } finally {
      await page.close();
    }
  });

  // More than the input ring holds: the page hands it over as the program
  // reads, and the ring wraps around.
  test('a paste of 100 KB in one line', async () => {
    const page = await openProgram(site.browser, site.url, 'strcompare');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      await paste(page, 'a'.repeat(100000) + '\nb\n');
      await waitForText(page, 'b가 더 큽니다.', 30000);
    } finally {
      await page.close();
    }
  });

  test('Ctrl-D at the start of a line ends the input', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      await answer(page, '5');
      await page.waitForFunction(() => window.play.waitingForInput());
      // Ctrl-D after text hands the text over without a line end.
      await page.keyboard.type('2');
      await ctrl(page, 'KeyD');
      await ctrl(page, 'KeyD');
      assert.equal(await exitStatus(page), 0);
      assertRowsInOrder(await screen(page), [G + '5', '5 보다 큽니다!']);
    } finally {
      await page.close();
    }
  });

  test('Ctrl-C ends the program, and the page restarts it', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      await ctrl(page, 'KeyC');
      assert.equal(await exitStatus(page), 130);
      assert.match(await screen(page), /\^C$/);
      assert.match(await page.$eval('#status', (e) => e.textContent), /중단/);
      await Promise.all([page.waitForNavigation(), page.click('#restart')]);
      await page.waitForFunction(() => window.play && window.play.term);
      await answer(page, '19');
      assertRowsInOrder(await waitForText(page, '정답입니다!'), [G + '19', '정답입니다!']);
      assert.equal(await exitStatus(page), 0);
    } finally {
      await page.close();
    }
  });

  test('slotline: five columns stopped with the space bar, raw and unechoed', async () => {
    const page = await openProgram(site.browser, site.url, 'slotline');
    try {
      await answer(page, '1');
      const rule = '='.repeat(25);
      // The pay line (row 7) shows a ">" before the next column to stop,
      // and none once all five stand.
      const payLine = async () => (await screen(page)).split('\n')[7] ?? '';
      await waitForText(page, rule);
      for (let stops = 1; stops <= 5; ++stops) {
        await page.keyboard.press('Space');
        const pattern = stops === 5
          ? /^(?: {4}\d){5} {2}<<$/
          : new RegExp(`^(?: {4}\\d){${stops}} {2}> \\d(?: {4}\\d){${4 - stops}} {2}<<$`);
        const deadline = Date.now() + 10000;
        while (!pattern.test(await payLine())) {
          assert.ok(Date.now() < deadline, `stop ${stops} never showed: ${await payLine()}`);
          await new Promise((r) => setTimeout(r, 50));
        }
      }
      assert.match(await screen(page), /총 점수 : \d+/);
      await saveScreenshot(page, 'slotline');
      await page.keyboard.press('q');
      assert.equal(await exitStatus(page), 0);
    } finally {
      await page.close();
    }
  });

  test('matrixfill: the spiral drawn in place, paced at 30 ms a cell', async () => {
    const page = await openProgram(site.browser, site.url, 'matrixfill');
    try {
      await answer(page, '7');
      await page.waitForFunction(() => window.play.waitingForInput());
      const started = Date.now();
      await page.keyboard.type('10');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.play.waitingForInput(), {timeout: 30000});
      const took = Date.now() - started;
      // 100 cells of 30 ms: never less than 3 s; generously more.
      assert.ok(took >= 2900 && took < 10000, `the picture took ${took} ms`);
      // The marks stand at column 49 + 2x of the rows 0 to 9.
      for (const row of [0, 5, 9]) {
        for (const x of [0, 4, 9]) {
          assert.equal((await cell(page, row, 49 + 2 * x)).chars, '@', `row ${row}, x ${x}`);
        }
        assert.equal((await cell(page, row, 49 + 2 * 10)).chars, '');
      }
      // The picture stands beside the first menu: the screenshot shows the
      // top of the buffer.
      await page.evaluate(() => window.play.term.scrollToTop());
      await saveScreenshot(page, 'matrixfill');
      await ctrl(page, 'KeyD');
      assert.equal(await exitStatus(page), 0);
    } finally {
      await page.close();
    }
  });
});
