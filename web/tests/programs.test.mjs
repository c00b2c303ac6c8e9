// Every program's main path, typed into its page in headless Chromium and
// read back from the terminal's buffer.  The texts are those the pipe
// end-to-end tests expect, as a terminal shows them: each answer echoed
// after its prompt.  A screenshot of each program's last screen is saved
// in build-web/screenshots/.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {answer, assertRowsInOrder, exitStatus, launch, openProgram, saveScreenshot, screen,
        siteInBrowser, typeSession, waitForText} from './harness.mjs';
import {sessions} from './sessions.mjs';

describe('every program in the browser', () => {
  const site = siteInBrowser();

  for (const session of sessions) {
    test(session.name, async () => {
      const page = await openProgram(site.browser, site.url, session.name);
      try {
        await typeSession(page, session);
        if (session.status !== null) assert.equal(await exitStatus(page), session.status);
        const shown = await screen(page);
        await saveScreenshot(page, session.name);
        assertRowsInOrder(shown, session.rows);
      } finally {
        await page.close();
      }
    });
  }

  // The parking stamp is the browser's local time: in Seoul, nine hours
  // ahead of UTC.
  test('parkguide stamps the entry in the browser time zone', async () => {
    const seoulBrowser = await launch({timezone: 'Asia/Seoul'});
    const page = await openProgram(seoulBrowser.browser, site.url, 'parkguide');
    try {
      for (const step of ['1', '5678', '1', '4', '5678']) await answer(page, step);
      const shown = await waitForText(page, /주차 시각 : \d+-\d+-\d+ \d+:\d+:\d+/);
      const stamp = shown.match(/주차 시각 : (\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+)/).slice(1).map(Number);
      const seoul = new Date(Date.now() + 9 * 3600 * 1000);
      const parked = Date.UTC(stamp[0], stamp[1] - 1, stamp[2], stamp[3], stamp[4], stamp[5]);
      assert.ok(Math.abs(parked - seoul.getTime()) < 60 * 1000, `stamp ${stamp} is not Seoul's time`);
    } finally {
      await seoulBrowser.close();
    }
  });
});
