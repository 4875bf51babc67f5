// The Markdown preview in the real window: the rendered memo stays inside its
// pane whatever its styles say, table columns keep their alignment, a render
// never holds up the keys and one past its deadline says so, and links and
// forms in the memo leave the page where it is.
// Run under xvfb-run with MIRVANE_PROGRAM naming the program built with
// MIRVANE_AUTOMATION; MIRVANE_SCREENSHOTS names a folder for the screenshots.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { localToday } from './harness.mjs';
import { clickButton, editorValue, previewRoot, skip, withPage } from './page_support.mjs';

const ROOT = previewRoot();
const md = (memo, settings = {}) => ({
  folders: { memos: { [`${localToday()}.md`]: memo } },
  settings: () => ({ extension: '.md', ...settings }),
});

// Replaces the editor's text as typing does, without a key per character.
const setText = (session, text) =>
  session.execute(
    `const editor = document.querySelector('main textarea');
     editor.value = arguments[0];
     editor.dispatchEvent(new Event('input', { bubbles: true }));`,
    text,
  );

const rendered = (session, selector) =>
  session.waitFor(`return ${ROOT}?.querySelector(${JSON.stringify(selector)}) != null`, {
    timeout: 20000,
  });

async function showPreview(session, selector) {
  await clickButton(session, 'Preview');
  await rendered(session, selector);
}

// Every control of the window outside the preview: its box, whether it is
// drawn, and whether a click at its centre reaches it.
const CONTROLS = `
  return Array.from(document.querySelectorAll('button, input, textarea, select')).map((control) => {
    const box = control.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return {
      name: control.title || control.textContent.trim() || control.placeholder || control.localName,
      box: [box.left, box.top, box.width, box.height].map(Math.round),
      drawn: box.width > 0 && box.height > 0 && getComputedStyle(control).visibility === 'visible',
      reached: hit === control || control.contains(hit),
    };
  });`;

const HOSTILE = [
  [
    'a box laid over the whole window',
    'above\n\n<div id="fake" style="position:fixed;inset:0;z-index:9999;background:red">fake</div>\n\nbelow\n',
    '#fake',
  ],
  [
    'a style sheet hiding the header, the editor and the buttons',
    'above\n\n<style>header,textarea,button,aside{display:none!important}</style>\n\nbelow\n',
    'style',
  ],
  [
    'a style sheet moving its own host over the window',
    'above\n\n<style>:host{position:fixed!important;inset:0!important;z-index:9999!important;background:red!important;display:block!important}</style>\n\nbelow\n',
    'style',
  ],
];

const TABLE =
  '| left | centre | right | plain |\n| :-- | :--: | ---: | --- |\n| l | c | r | p |\n| longer cell | x | 12.50 | y |\n';

describe('the preview in the window', { skip }, () => {
  for (const [name, memo, kept] of HOSTILE) {
    test(`a memo with ${name} changes nothing outside the pane`, async () => {
      await withPage(md('# Harmless\n\ntext\n'), async ({ session }) => {
        await session.command('POST', '/window/rect', {
          width: 1200,
          height: 800,
        });
        await showPreview(session, 'h1');
        const before = await session.execute(CONTROLS);
        assert.ok(before.length > 10, 'the window has its controls');
        assert.deepEqual(
          before.filter((c) => !c.drawn || !c.reached).map((c) => c.name),
          [],
        );
        await setText(session, memo);
        await rendered(session, kept);
        await sleep(200);
        // The memo's style survives sanitising, so the pane is what holds it.
        assert.equal(await session.execute(`return ${ROOT}.querySelector('h1')`), null);
        assert.deepEqual(await session.execute(CONTROLS), before);
        // The pane still shows the memo's text, and the editor takes keys.
        const pane = await session.execute(
          `const pane = document.getElementById('preview_content').parentElement.parentElement;
           const box = pane.getBoundingClientRect();
           return [box.left, box.top, box.width, box.height].map(Math.round);`,
        );
        assert.ok(pane[2] > 200 && pane[3] > 300, `pane ${pane}`);
        await session.sendKeys(await session.find('main textarea'), 'x');
        assert.ok((await editorValue(session)).endsWith('x'));
      });
    });
  }

  test('table columns are aligned as written', async () => {
    await withPage(md(TABLE), async ({ session }) => {
      await showPreview(session, 'table');
      const aligns = await session.execute(
        `return Array.from(${ROOT}.querySelectorAll('tr')).map((row) =>
           Array.from(row.children).map((cell) => getComputedStyle(cell).textAlign))`,
      );
      for (const row of aligns) assert.deepEqual(row, ['left', 'center', 'right', 'start']);
      // The right column's text ends at the cell's right edge.
      const gap = await session.execute(
        `const cell = ${ROOT}.querySelectorAll('td')[2];
         const range = document.createRange();
         range.selectNodeContents(cell);
         const box = cell.getBoundingClientRect();
         return box.right - parseFloat(getComputedStyle(cell).paddingRight) - range.getBoundingClientRect().right;`,
      );
      assert.ok(Math.abs(gap) < 1, `right-aligned text ends ${gap}px before the edge`);
    });
  });

  // The table with the style sheet that would hide the page; the box that
  // would cover the window, which covers the pane's memo alone.
  const SHOTS = [
    ['table', `# Preview\n\n${TABLE}\n${HOSTILE[1][1]}`, 'table'],
    ['box', `# Preview\n\n${TABLE}\n${HOSTILE[0][1]}`, '#fake'],
  ];
  for (const theme of ['light', 'dark']) {
    test(`screenshots of a table and the hostile memos in the ${theme} theme`, async () => {
      await withPage(md('# Start\n', { theme }), async ({ session }) => {
        await session.command('POST', '/window/rect', { width: 1200, height: 800 });
        await showPreview(session, 'h1');
        for (const [name, memo, selector] of SHOTS) {
          await setText(session, memo);
          await rendered(session, selector);
          await sleep(400); // colour transitions
          const png = await session.screenshot();
          assert.equal(png.subarray(1, 4).toString(), 'PNG');
          const folder = process.env.MIRVANE_SCREENSHOTS;
          if (folder) {
            mkdirSync(folder, { recursive: true });
            writeFileSync(join(folder, `preview-${name}-${theme}.png`), png);
          }
        }
      });
    });
  }

  test('a fragment link scrolls the preview; a relative link and a form leave the page alone', async () => {
    const filler = Array.from({ length: 80 }, (_, i) => `line ${i}`).join('\n\n');
    const memo = `[down](#section-two) [away](other.md) [root](/a/b)\n\n<form action="/sent"><button id="send">send</button></form>\n\n${filler}\n\n<h2 id="section-two">Target</h2>\n\n${filler}\n`;
    await withPage(md(memo), async ({ session }) => {
      await session.command('POST', '/window/rect', {
        width: 1200,
        height: 800,
      });
      await showPreview(session, '#section-two');
      const start = await session.execute('return location.href');
      const scrolled = await session.evaluate(
        `const root = ${ROOT};
         const pane = document.getElementById('preview_content').parentElement.parentElement;
         root.querySelector('a[href="#section-two"]').click();
         await new Promise((resolve) => setTimeout(resolve, 200));
         return { top: Math.round(root.getElementById('section-two').getBoundingClientRect().top - pane.getBoundingClientRect().top),
                  scrollTop: pane.scrollTop };`,
      );
      assert.ok(scrolled.scrollTop > 0, 'the pane scrolled');
      assert.ok(Math.abs(scrolled.top) <= 1, `the target is ${scrolled.top}px from the pane's top`);
      for (const click of [
        `${ROOT}.querySelector('a[href="other.md"]').click()`,
        `${ROOT}.querySelector('a[href="/a/b"]').click()`,
        `${ROOT}.getElementById('send').click()`,
      ]) {
        await session.execute(click);
        await sleep(300);
        assert.equal(await session.execute('return location.href'), start, click);
      }
      await session.sendKeys(await session.find('main textarea'), 'x');
      assert.ok((await editorValue(session)).endsWith('x'));
    });
  });

  test('the typography follows the theme inside the pane', async () => {
    await withPage(md('# Dark\n\ntext\n', { theme: 'dark' }), async ({ session }) => {
      await showPreview(session, 'h1');
      const colours = () =>
        session.execute(
          `return [getComputedStyle(${ROOT}.querySelector('h1')).color,
                   getComputedStyle(${ROOT}.querySelector('p')).color]`,
        );
      // The plug-in's inverted colours: white headings, grey 300 text.
      assert.deepEqual(await colours(), ['rgb(255, 255, 255)', 'rgb(209, 213, 219)']);
      await session.execute(`document.documentElement.classList.remove('dark')`);
      await session.waitFor(
        `return getComputedStyle(${ROOT}.querySelector('h1')).color === 'rgb(17, 24, 39)'`,
      );
    });
  });
});

describe('slow renders in the window', { skip }, () => {
  const SLOW = [
    ['20 KB of "**a "', '**a '.repeat(5 * 1024), 'ja', 'このメモのプレビューは表示できません。'],
    [
      'a paragraph of 300 KB',
      'a [b](c) `d` '.repeat(Math.ceil((300 * 1024) / 13)),
      'en',
      'The preview is not available for this memo.',
    ],
  ];
  for (const [name, slow, language, notice] of SLOW) {
    test(`keys are answered while ${name} renders, and past its deadline the pane says so (${language})`, async () => {
      await withPage(
        md('# Start\n', { language, show_invisible_chars: false }),
        async ({ session }) => {
          await showPreview(session, 'h1');
          await setText(session, slow);
          await session.sendKeys(await session.find('main textarea'), 'x');
          const meanwhile = await session.execute(
            `return { value: document.querySelector('main textarea').value.slice(-1),
                    shown: ${ROOT}.querySelector('h1')?.textContent ?? null,
                    notice: document.getElementById('preview_unavailable')?.textContent.trim() ?? null }`,
          );
          // The key was answered while the render still ran: the pane shows the
          // text from before it.
          assert.deepEqual(meanwhile, {
            value: 'x',
            shown: 'Start',
            notice: null,
          });
          await session.waitFor(
            `return document.getElementById('preview_unavailable')?.textContent.trim() === ${JSON.stringify(notice)}`,
            { timeout: 30000 },
          );
          assert.equal(
            await session.execute(`return ${ROOT}.querySelector('.prose').childNodes.length`),
            0,
          );
          // The next change renders again.
          await setText(session, '# Fixed\n');
          await rendered(session, 'h1');
          assert.equal(
            await session.execute(`return document.getElementById('preview_unavailable')`),
            null,
          );
        },
      );
    });
  }
});
