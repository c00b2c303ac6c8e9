// cowfriend played through in the browser, on the real clock (about two
// minutes of scenes): the cow's picture in place, with the narrow symbols
// padded as on a CP949 console, the talk in yellow and the header in
// green as cell attributes, and the ending the answers lead to.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {answer, exitStatus, openProgram, saveScreenshot, screen, siteInBrowser, waitForText} from './harness.mjs';

const HEADER_TAIL = '기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 마세요..plz,,,';
const BRIGHT_GREEN = 10;  // palette indexes: attribute 10, and 14 (yellow)
const YELLOW = 11;

function fgAt(page, row, col) {
  return page.evaluate((row, col) => {
    const c = window.play.term.buffer.active.getLine(row).getCell(col);
    return c.isFgPalette() ? c.getFgColor() : -1;
  }, row, col);
}

const site = siteInBrowser();

test('cowfriend: a whole game', {timeout: 300000}, async () => {
  const page = await openProgram(site.browser, site.url, 'cowfriend');
  try {
    // A line and half a line typed while the first screen waits: both are
    // dropped, as keys typed ahead, when the name is asked.
    await waitForText(page, 'Sys:지금부터 게임을 시작하지', 60000);
    await page.keyboard.type('zz');
    await page.keyboard.press('Enter');
    await page.keyboard.type('yy');
    await waitForText(page, 'Sys:사용할 이름을 적어봐', 60000);
    await answer(page, '철수');
    await waitForText(page, 'Sys:이름이 철수 맞아? (y/n)');
    await answer(page, 'y');
    await waitForText(page, 'Sys:철수! 안녕?');
    // The first time the cow talks: scene 1 above it.
    const deadline = Date.now() + 120000;
    let rows;
    for (;;) {
      rows = (await screen(page)).split('\n');
      if ((rows[28] ?? '').startsWith('소:')) break;
      assert.ok(Date.now() < deadline, `the cow never talked:\n${rows.join('\n')}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.equal(await fgAt(page, 28, 0), YELLOW);
    assert.equal(await fgAt(page, 0, 0), BRIGHT_GREEN);
    assert.ok(rows[0].startsWith('친밀도:') && rows[0].endsWith(HEADER_TAIL), rows[0]);
    assert.deepEqual(rows.slice(1, 7), ['', '', '', '', '', '']);
    assert.equal(rows[7], ' '.repeat(32) + ' ⊂ _|');
    assert.equal(rows[8], ' '.repeat(32) + '　 ＼＼ Λ ＿Λ');
    assert.equal(rows[9], ' '.repeat(32) + '　　 ＼( \'ㅅ\' )소둠칫');
    await saveScreenshot(page, 'cowfriend-scene1');

    // Four questions: -10, +15, +20, +15 on the way to 37.
    for (const choice of ['1', '3', '1', '2']) await answer(page, choice, 120000);
    const shown = (await waitForText(page, 'Sys:게임끝! 최종 친밀도 = 37', 120000)).split('\n');
    assert.ok(shown.includes('Sys:게임끝! 최종 친밀도 = 37'), shown.join('\n'));
    assert.ok(shown[0].startsWith('친밀도: 37 '), shown[0]);
    assert.equal(await exitStatus(page), 0);
    await saveScreenshot(page, 'cowfriend');
  } finally {
    await page.close();
  }
});

test('cowfriend: the colour setting off, as NO_COLOR', async () => {
  const page = await openProgram(site.browser, site.url, 'cowfriend');
  try {
    await page.click('#no-color');
    await page.reload();
    await page.waitForFunction(() => window.play && window.play.term);
    const rows = (await waitForText(page, 'Sys:사용할 이름을 적어봐', 60000)).split('\n');
    assert.ok(rows[0].endsWith(HEADER_TAIL), rows[0]);
    assert.equal(await fgAt(page, 0, 0), -1);
    assert.equal(await fgAt(page, 28, 0), -1);
    await page.click('#no-color');
  } finally {
    await page.close();
  }
});
