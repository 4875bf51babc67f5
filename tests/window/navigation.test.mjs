// The window stays on the app: links and forms in a memo's preview, clicked
// with the mouse, leave the editor in place and the last key is still saved.
// Run under xvfb-run with MIRVANE_PROGRAM naming the program built with
// MIRVANE_AUTOMATION; MIRVANE_SCREENSHOTS names a folder for the screenshot.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { localToday } from './harness.mjs';
import { clickButton, editorValue, previewRoot, skip, withPage } from './page_support.mjs';

const MEMO =
  '[relative](other.md) [absolute](/a/b) [part](#part)\n\n' +
  '<form action="/submit"><input name="q" value="x"><button type="submit">Send</button></form>\n\nend ';

// A real mouse click at the middle of the element, as a user's.
async function clickAt(session, selector) {
  const box = await session.execute(
    `const element = ${previewRoot()}?.querySelector(arguments[0]);
     if (!element) return null;
     const r = element.getBoundingClientRect();
     return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`,
    selector,
  );
  assert.ok(box, `${selector} is in the preview`);
  await session.actions([
    {
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: [
        { type: 'pointerMove', origin: 'viewport', x: box.x, y: box.y, duration: 0 },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
      ],
    },
  ]);
}

async function waitForBytes(path, expected, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const bytes = readFileSync(path);
    if (bytes.equals(expected)) return;
    if (Date.now() > end) assert.deepEqual(bytes.toString(), expected.toString(), path);
    await sleep(20);
  }
}

describe('the window stays on the app', { skip }, () => {
  test('links and a form in the preview leave the editor, and the last key is saved', async () => {
    const name = `${localToday()}.md`;
    const folders = { memos: { [name]: MEMO } };
    await withPage({ folders, settings: () => ({ extension: '.md' }) }, async ({ session, folder }) => {
      const file = join(folder('memos'), name);
      await clickButton(session, 'Preview');
      await session.waitFor(`return ${previewRoot()}?.querySelector('form button') != null`);
      const start = await session.url();
      await session.execute('window.sameDocument = true');
      let text = MEMO;
      const cases = [
        ['a[href="other.md"]', 'a relative link'],
        ['a[href="/a/b"]', 'an absolute path'],
        ['form button', 'a form'],
        ['a[href="#part"]', 'a fragment link'],
      ];
      for (const [index, [selector, what]] of cases.entries()) {
        const key = 'wxyz'[index];
        await session.sendKeys(await session.find('main textarea'), key);
        text += key;
        await clickAt(session, selector);
        await waitForBytes(file, Buffer.from(text));
        const state = await session.execute(
          `return { same: window.sameDocument === true, editor: !!document.querySelector('main textarea'),
                    href: location.href }`,
        );
        assert.equal(state.same, true, `${what}: the page was replaced`);
        assert.equal(state.editor, true, `${what}: the editor is gone`);
        assert.equal(state.href, start, what);
        assert.equal(await session.url(), start, what);
        assert.equal(await editorValue(session), text, what);
      }
      const screenshots = process.env.MIRVANE_SCREENSHOTS;
      if (screenshots) {
        mkdirSync(screenshots, { recursive: true });
        writeFileSync(join(screenshots, 'after-preview-links.png'), await session.screenshot());
      }
    });
  });
});
