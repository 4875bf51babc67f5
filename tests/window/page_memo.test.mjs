// The memo page in the real window: auto-save, the memo list, copying the
// previous memo through the native box, the settings dialog, the Markdown
// toolbar and preview, the themes, and the save flushed at close.
// Run under xvfb-run with MIRVANE_PROGRAM naming the program built with
// MIRVANE_AUTOMATION; MIRVANE_SCREENSHOTS names a folder for the screenshots.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { localToday } from './harness.mjs';
import {
  clickButton,
  editorValue,
  pressOk,
  previewRoot,
  skip,
  visibleWindows,
  waitForFile,
  waitForMessageBox,
  withPage,
} from './page_support.mjs';

describe('the memo page in the window', { skip }, () => {
  test("typing writes today's file about one second after the last key", async () => {
    await withPage({}, async ({ session, folder }) => {
      const file = join(folder('memos'), `${localToday()}.txt`);
      const editor = await session.find('main textarea');
      for (const word of ['hello ', 'there ']) {
        await session.sendKeys(editor, word);
        await sleep(300);
      }
      await session.sendKeys(editor, 'world');
      const lastKey = Date.now();
      await sleep(600);
      assert.equal(existsSync(file), false, 'written before the pause was over');
      const written = await waitForFile(file);
      assert.ok(written - lastKey >= 900, `written ${written - lastKey} ms after the last key`);
      assert.ok(written - lastKey < 4000, `written ${written - lastKey} ms after the last key`);
      assert.equal(readFileSync(file, 'utf8'), 'hello there world');
      // The list is reloaded after the save and highlights today's memo.
      await session.waitFor(
        `return Array.from(document.querySelectorAll('aside .flex-grow button'))
           .some((b) => b.textContent.trim() === '${localToday()}' && b.className.includes('bg-gray-200 dark:bg-gray-700'))`,
      );
    });
  });

  test('the sidebar lists the memos and opens one', async () => {
    const folders = {
      memos: { '2024-04-01_Plan.txt': 'the plan', '2024-03-01.txt': 'march', 'notes.md': 'notes' },
    };
    await withPage(
      { folders, settings: () => ({ auto_copy_mode: 'manual' }) },
      async ({ session, folder }) => {
        const names = await session.execute(
          `return Array.from(document.querySelectorAll('aside .flex-grow button')).map((b) => b.textContent.trim())`,
        );
        assert.deepEqual(names, ['notes.md', '2024-04-01_Plan', '2024-03-01']);
        await clickButton(session, '2024-04-01_Plan');
        await session.waitFor(
          `return document.querySelector('main textarea').value === 'the plan'`,
        );
        assert.equal(
          await session.execute(`return document.querySelector('header input').value`),
          'Plan',
        );
        const highlighted = await session.execute(
          `return Array.from(document.querySelectorAll('aside .flex-grow button'))
           .filter((b) => b.className.includes('font-medium')).map((b) => b.textContent.trim())`,
        );
        assert.deepEqual(highlighted, ['2024-04-01_Plan']);
        // An edit goes back to the opened file, not to today's.
        await session.sendKeys(await session.find('main textarea'), '!');
        await sleep(1600);
        assert.equal(
          readFileSync(join(folder('memos'), '2024-04-01_Plan.txt'), 'utf8'),
          'the plan!',
        );
        assert.equal(existsSync(join(folder('memos'), `${localToday()}.txt`)), false);
      },
    );
  });

  test('Copy Previous Memo asks through the native box and copies', async () => {
    const folders = { memos: { '2020-01-01_Old.txt': 'previous text' } };
    await withPage(
      { folders, settings: () => ({ auto_copy_mode: 'manual' }) },
      async ({ session, folder }) => {
        assert.equal(await editorValue(session), '');
        await session.sendKeys(await session.find('main textarea'), 'mine');
        const known = visibleWindows();
        await clickButton(session, 'Copy Previous Memo');
        const box = await waitForMessageBox(known);
        assert.equal(await editorValue(session), 'mine', 'replaced before the answer');
        pressOk(box);
        await session.waitFor(
          `return document.querySelector('main textarea').value === 'previous text'`,
        );
        assert.equal(
          await session.execute(`return document.querySelector('header input').value`),
          'Old',
        );
        const file = join(folder('memos'), `${localToday()}_Old.txt`);
        await waitForFile(file);
        assert.equal(readFileSync(file, 'utf8'), 'previous text');
      },
    );
  });

  test("Save & Close stores the settings and shows the new folder's memo", async () => {
    const folders = {
      memos: {},
      second: { [`${localToday()}_Second.txt`]: 'in the second folder' },
    };
    await withPage({ folders }, async ({ session, folder, settingsFile }) => {
      await clickButton(session, 'Settings');
      const paths = await session.find('#textarea_paths');
      await session.command('POST', `/element/${paths}/clear`, {});
      await session.sendKeys(paths, `  ${folder('second')}  \n\n`);
      await session.click(await session.find('#select_language option[value="ja"]'));
      // The dialog follows the language at once.
      await session.waitFor(`return document.querySelector('h2').textContent.trim() === '設定'`);
      await clickButton(session, '保存して閉じる');
      await session.waitFor(
        `return document.querySelector('main textarea').value === 'in the second folder'`,
      );
      const stored = JSON.parse(readFileSync(settingsFile, 'utf8'));
      assert.deepEqual(stored.save_paths, [folder('second')]);
      assert.equal(stored.active_path_index, 0);
      assert.equal(stored.language, 'ja');
      assert.equal(await session.execute(`return document.getElementById('textarea_paths')`), null);
      // The empty memo of the editor was not carried into the new folder.
      assert.equal(existsSync(join(folder('second'), `${localToday()}.txt`)), false);
    });
  });

  test('".md" memos get the toolbar and a sanitised preview', async () => {
    const memo =
      '# Heading\n\n<script>window.ranScript = true</script>\n\n<img src="x" onerror="window.ranHandler = true">\n\nplain';
    const folders = { memos: { [`${localToday()}.md`]: memo } };
    await withPage({ folders, settings: () => ({ extension: '.md' }) }, async ({ session }) => {
      const tooltips = await session.execute(
        `return Array.from(document.querySelectorAll('button[title]')).map((b) => b.title)`,
      );
      assert.equal(tooltips.length, 8);
      assert.equal(tooltips[1], 'Bold (太字)');
      await clickButton(session, 'Preview');
      await session.waitFor(`return ${previewRoot()}?.querySelector('.prose h1') != null`);
      await sleep(300);
      const preview = await session.execute(
        `return { html: ${previewRoot()}.querySelector('.prose').innerHTML, ran: window.ranScript === true || window.ranHandler === true }`,
      );
      assert.equal(preview.ran, false);
      assert.doesNotMatch(preview.html, /<script|onerror/);
      assert.match(preview.html, /<h1>Heading<\/h1>/);
      // Bold around a selection, then the preview follows the text.
      await session.execute(
        `const editor = document.querySelector('main textarea');
         const at = editor.value.indexOf('plain');
         editor.setSelectionRange(at, at + 5);`,
      );
      await session.execute(`document.querySelector('button[title="Bold (太字)"]').click()`);
      await session.waitFor(
        `return ${previewRoot()}?.querySelector('.prose strong')?.textContent === 'plain'`,
      );
      assert.ok((await editorValue(session)).endsWith('**plain**'));
    });
  });

  test('a change made just before the window closes is written', async () => {
    await withPage({}, async ({ session, folder }) => {
      await session.sendKeys(await session.find('main textarea'), 'last words');
      await session.closeWindow();
      const file = join(folder('memos'), `${localToday()}.txt`);
      await waitForFile(file, 4000);
      assert.equal(readFileSync(file, 'utf8'), 'last words');
    });
  });

  for (const theme of ['light', 'dark']) {
    test(`a screenshot in the ${theme} theme`, async () => {
      const folders = {
        memos: {
          [`${localToday()}_Ideas.md`]:
            '# Ideas\n\n- one\tтаб\n- two　full-width\n\n**bold** text ',
          '2024-04-30.md': 'older',
        },
      };
      const settings = () => ({ theme, extension: '.md' });
      await withPage({ folders, settings }, async ({ session }) => {
        await clickButton(session, 'Preview');
        await session.waitFor(`return ${previewRoot()}?.querySelector('.prose h1') != null`);
        await sleep(400); // colour transitions
        const look = await session.execute(
          `return { dark: document.documentElement.classList.contains('dark'),
                    background: getComputedStyle(document.querySelector('main').parentElement).backgroundColor,
                    marks: document.querySelectorAll('.invisible-char').length }`,
        );
        assert.equal(look.dark, theme === 'dark');
        assert.equal(look.background, theme === 'dark' ? 'rgb(25, 25, 25)' : 'rgb(255, 255, 255)');
        assert.ok(look.marks > 0);
        const png = await session.screenshot();
        assert.equal(png.subarray(1, 4).toString(), 'PNG');
        const folder = process.env.MIRVANE_SCREENSHOTS;
        if (folder) {
          mkdirSync(folder, { recursive: true });
          writeFileSync(join(folder, `page-${theme}.png`), png);
        }
      });
    });
  }
});
