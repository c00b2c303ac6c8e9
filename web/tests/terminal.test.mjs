// The page as a terminal: its line discipline (echo, Backspace over
// Hangul and emoji, Enter, Ctrl-D, Ctrl-C and restart, pastes and lines of
// any length), Hangul two cells wide, every column in sight, focus, raw
// keys, colours as cell attributes, and pictures drawn in place.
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

  // A paste of a megabyte is taken in time that grows with its length
  // (it once took minutes), and its line reaches the program whole.
  test('a paste of 1 MB in one line', {timeout: 120000}, async () => {
    const page = await openProgram(site.browser, site.url, 'strcompare');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      await paste(page, 'a'.repeat(1 << 20) + '\nb\n');
      await waitForText(page, 'b가 더 큽니다.', 60000);
    } finally {
      await page.close();
    }
  });

  // As on a pipe: a line longer than the input ring is one wrong guess,
  // not one guess for each ring's worth of it.
  test('a line longer than the input ring is one line', {timeout: 120000}, async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      await paste(page, '7'.repeat(1 << 20) + '\n');
      await page.waitForFunction(() => window.play.waitingForInput(), {timeout: 60000});
      await answer(page, '19');
      assert.equal(await exitStatus(page), 0);
      assert.match(await screen(page), /시도한 횟수는 2회 입니다\./);
    } finally {
      await page.close();
    }
  });

  test('an emoji is echoed two cells wide, and Backspace erases both', async () => {
    const page = await openProgram(site.browser, site.url, 'strcompare');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      // The terminal's table of wide characters comes after the first screen.
      await page.waitForFunction(() => {
        try {
          return window.play.term.unicode.activeVersion !== '6';
        } catch {
          return true;  // a terminal without the table
        }
      });
      await page.keyboard.type('😀a');
      const at = S1.length + [...S1].filter((ch) => ch >= '가').length;
      await page.waitForFunction((at) => window.play.term.buffer.active.cursorX === at + 3, {}, at);
      assert.deepEqual([(await cell(page, 0, at)).chars, (await cell(page, 0, at)).width], ['😀', 2]);
      assert.equal((await cell(page, 0, at + 2)).chars, 'a');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Backspace');
      await page.waitForFunction((at) => window.play.term.buffer.active.cursorX === at, {}, at);
      for (const x of [at, at + 1, at + 2]) assert.equal((await cell(page, 0, x)).chars.trim(), '');
    } finally {
      await page.close();
    }
  });

  test('with scrollback, the scroll bar stands beside column 100, not on it', async () => {
    const page = await openProgram(site.browser, site.url, 'drills');
    try {
      await answer(page, '38888 3');
      await page.waitForFunction(() => window.play.term.buffer.active.baseY > 0);
      const {bar, screenRight, lastCellLeft} = await page.evaluate(() => {
        const rect = (s) => document.querySelector(s).getBoundingClientRect();
        const screenBox = rect('#terminal .xterm-screen');
        return {bar: rect('#terminal .scrollbar.vertical').left, screenRight: screenBox.right,
                lastCellLeft: screenBox.left + screenBox.width * 98 / 100};
      });
      assert.ok(bar >= screenRight - 0.5,
                `the scroll bar starts at ${bar} px, over the columns (${lastCellLeft} to ${screenRight})`);
      // With room for it, the terminal keeps its full size, and a desktop
      // shows no row of phone keys.
      assert.equal(await page.evaluate(() => window.play.term.options.fontSize), 15);
      assert.equal(await page.$eval('#keys', (keys) => getComputedStyle(keys).display), 'none');
    } finally {
      await page.close();
    }
  });

  test('after a setting is ticked, keys go to the terminal', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      await page.waitForFunction(() => window.play.waitingForInput());
      await page.click('#no-color');
      await page.keyboard.type('19');
      await page.keyboard.press('Enter');
      await waitForText(page, '정답입니다!');
      await page.click('#no-color');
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

  // Ctrl-C at any moment ends the program as on a terminal: in a game
  // whose second thread is running, and in a picture paced by sleeps.
  for (const [name, start, during] of [
    ['slotline', ['1'], '='.repeat(25)],
    ['matrixfill', ['7', '10'], '@'],
  ]) {
    test(`Ctrl-C while ${name} runs: status 130, no error, and it starts again`, async () => {
      const page = await openProgram(site.browser, site.url, name);
      try {
        for (const line of start) await answer(page, line);
        await waitForText(page, during);
        await ctrl(page, 'KeyC');
        assert.equal(await exitStatus(page), 130);
        // What the stopped threads might still say never reaches the page.
        await new Promise((r) => setTimeout(r, 1500));
        const shown = await screen(page);
        assert.doesNotMatch(shown, /worker sent an error|Aborted|RuntimeError/);
        await Promise.all([page.waitForNavigation(), page.click('#restart')]);
        await page.waitForFunction(() => window.play && window.play.term);
        await page.waitForFunction(() => window.play.waitingForInput());
        await ctrl(page, 'KeyC');
        assert.equal(await exitStatus(page), 130);
      } finally {
        await page.close();
      }
    });
  }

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
