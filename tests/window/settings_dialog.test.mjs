// The settings dialog in the real window: the controls of a row line up at
// one height, no option text is cut, the dark theme draws every control dark
// (the number box's spin buttons included), and the font-size box takes only
// the sizes it offers. Run under xvfb-run with MIRVANE_PROGRAM naming the
// program built with MIRVANE_AUTOMATION; MIRVANE_SCREENSHOTS names a folder
// for the screenshots.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { decodePng } from './png.mjs';
import { clickButton, skip, withPage } from './page_support.mjs';

const ROWS = [
  ['select_extension', 'select_theme'],
  ['select_font_family', 'input_font_size'],
  ['input_color_light', 'input_color_dark', 'select_opacity'],
];
// The single lists take the height of the rows beside them.
const FULL_WIDTH = ['select_auto_copy_mode', ...ROWS[0], ...ROWS[1], 'select_language'];

async function openDialog(session, language) {
  await clickButton(session, language === 'en' ? 'Settings' : '設定');
  await session.waitFor(`return document.getElementById('input_font_size') !== null`);
  await sleep(300); // the overlay's transition
}

// Each control's height, and for each list the options wider than it: a list
// of no fixed width, holding only that option, is as wide as the engine needs
// to show it whole.
const MEASURE = `
  const heights = {};
  for (const control of document.querySelectorAll('.fixed select, .fixed input'))
    if (control.id) heights[control.id] = control.getBoundingClientRect().height;
  const holder = document.createElement('div');
  holder.style.cssText = 'position: absolute; left: 0; top: 0; visibility: hidden; width: max-content';
  document.body.append(holder);
  const cut = [];
  for (const list of document.querySelectorAll('.fixed select'))
    for (const option of list.options) {
      const alone = list.cloneNode(false);
      alone.removeAttribute('id');
      alone.style.width = 'auto';
      alone.append(option.cloneNode(true));
      holder.append(alone);
      const needed = alone.getBoundingClientRect().width;
      if (needed > list.getBoundingClientRect().width + 0.5)
        cut.push(option.text + ' needs ' + needed + ' in ' + list.getBoundingClientRect().width);
      alone.remove();
    }
  holder.remove();
  const panel = document.querySelector('.fixed > div').getBoundingClientRect();
  const schemes = Array.from(document.querySelectorAll('.fixed select, .fixed input, .fixed textarea'))
    .map((control) => [control.id, getComputedStyle(control).colorScheme]);
  return { heights, cut, schemes, panel: [panel.left, panel.right, innerWidth] };
`;

// How much of the number box's spin-button area is near white on screen.
async function spinButtonBrightness(session) {
  const area = await session.execute(
    `const box = document.getElementById('input_font_size');
     box.scrollIntoView({ block: 'center' });
     const r = box.getBoundingClientRect();
     return { left: Math.round(r.right - 56), right: Math.round(r.right - 30),
              top: Math.round(r.top + 4), bottom: Math.round(r.bottom - 4) };`,
  );
  await sleep(100);
  const image = decodePng(await session.screenshot());
  let bright = 0;
  let all = 0;
  for (let y = area.top; y < area.bottom; y++)
    for (let x = area.left; x < area.right; x++) {
      all++;
      if (Math.min(...image.at(x, y)) > 200) bright++;
    }
  return bright / all;
}

async function saveScreenshot(session, file) {
  const folder = process.env.MIRVANE_SCREENSHOTS;
  if (!folder) return;
  await session.execute(`document.querySelector('.fixed > div').scrollTop = 0`);
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, file), await session.screenshot());
}

describe('the settings dialog in the window', { skip }, () => {
  for (const [language, theme] of [
    ['en', 'light'],
    ['ja', 'dark'],
  ]) {
    test(`rows line up, no option is cut, controls follow the theme (${language}, ${theme})`, async () => {
      const settings = () => ({
        language,
        theme,
        show_invisible_chars: true,
        invisible_opacity: '0.8',
      });
      await withPage({ settings }, async ({ session }) => {
        await openDialog(session, language);
        for (const [width, height] of [
          [1200, 800],
          [600, 400],
        ]) {
          await session.resize(width, height);
          const where = `${width}×${height}`;
          const { heights, cut, schemes, panel } = await session.execute(MEASURE);
          for (const row of [...ROWS, FULL_WIDTH]) {
            const seen = row.map((id) => heights[id]);
            assert.ok(
              seen.every((h) => Math.abs(h - seen[0]) < 0.5),
              `${where}: ${row.join(', ')} are ${seen.join(', ')} px high`,
            );
          }
          assert.deepEqual(cut, [], where);
          assert.ok(panel[0] >= 0 && panel[1] <= panel[2], `${where}: the panel spans ${panel}`);
          for (const [id, scheme] of schemes)
            assert.equal(
              scheme.includes('dark'),
              theme === 'dark',
              `${where}: ${id} is drawn ${scheme}`,
            );
          if (theme === 'dark') {
            const bright = await spinButtonBrightness(session);
            assert.ok(bright < 0.05, `${where}: the spin buttons are ${bright} white`);
          }
          await saveScreenshot(session, `dialog-${theme}-${width}x${height}.png`);
        }
      });
    });
  }

  test('the font-size box takes only sizes from 8 to 100 and keeps the last one', async () => {
    await withPage({ settings: () => ({ font_size: 16 }) }, async ({ session }) => {
      await openDialog(session, 'en');
      const box = await session.find('#input_font_size');
      const editorSize = () =>
        session.execute(
          `return getComputedStyle(document.querySelector('main textarea').parentElement).fontSize`,
        );
      // Typed key by key: each keystroke is an entry of its own.
      for (const [typed, size] of [
        ['20', '20px'],
        ['0', '20px'],
        ['99999', '99px'],
        ['101', '10px'],
        ['8', '8px'],
        ['7', '8px'],
        ['100', '100px'],
        ['200', '20px'],
      ]) {
        await session.execute(`document.getElementById('input_font_size').value = ''`);
        await session.sendKeys(box, typed);
        assert.equal(await editorSize(), size, `after typing ${typed}`);
      }
      // Once left, the box shows the size kept, also after it was emptied.
      const leave = () =>
        session.execute(
          `const box = document.getElementById('input_font_size');
           box.blur();
           return box.value;`,
        );
      assert.equal(await leave(), '20');
      await session.sendKeys(box, '\uE003\uE003');
      assert.equal(
        await session.execute(`return document.getElementById('input_font_size').value`),
        '',
      );
      assert.equal(await editorSize(), '20px');
      assert.equal(await leave(), '20');
    });
  });
});
