// The main view's geometry in the real window: at every window size from
// 600×400 up, with the sidebar shown and hidden and in both languages, the
// page itself never scrolls, editor and preview share the row (each at least
// a third of it) with the preview scrolling in its own pane, and no control,
// text or the counter is cut off or drawn over another element.
// Run under xvfb-run with MIRVANE_PROGRAM naming the program built with
// MIRVANE_AUTOMATION; MIRVANE_SCREENSHOTS names a folder for the screenshots.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { localToday } from './harness.mjs';
import { clickButton, skip, withPage } from './page_support.mjs';

const SIZES = [
  [600, 400],
  [800, 600],
  [1200, 800],
  [1920, 1080],
];

// An ordinary memo, longer than the largest window: headings, paragraphs of
// normal length, a list and a table in every section.
function ordinaryMemo() {
  const paragraph =
    'Met the team about the release and went through the open points one by one. ' +
    'Most of them are small, two need a decision from the design side before Friday. ';
  let memo = '# Daily notes\n\n';
  for (let section = 1; section <= 8; section++)
    memo +=
      `## Section ${section}\n\n${paragraph.repeat(2)}\n\n` +
      '- call the printer about the proofs\n- book the room for Thursday\n- reply to the survey\n\n' +
      '| Task | Owner | Due |\n| --- | :-: | --: |\n| proofs | Aiko | Mon |\n| room | Ben | Tue |\n\n';
  return memo;
}

// Everything wrong with the layout as it stands, as texts; an empty list when
// all holds. Runs in the page.
const LAYOUT_FAULTS = `
  const faults = [];
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const box = (element) => element.getBoundingClientRect();
  const inside = (inner, outer) =>
    inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5 &&
    inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;
  const overlap = (a, b) =>
    Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
    Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
  const textBox = (element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    return range.getBoundingClientRect();
  };
  const name = (element) =>
    element.id || element.title || element.textContent.trim() || element.placeholder || element.tagName;

  const page = document.scrollingElement;
  if (page.scrollWidth > innerWidth || page.scrollHeight > innerHeight)
    faults.push('the page scrolls: ' + page.scrollWidth + '×' + page.scrollHeight);

  // Controls: inside the window and their own column, their text inside
  // them, and none over another. One in a list that scrolls counts with the
  // part of it the list shows, the rest being a scroll away.
  const scroller = (element) => {
    for (let up = element.parentElement; up && !up.matches('main, aside'); up = up.parentElement)
      if (/auto|scroll/.test(getComputedStyle(up).overflowY)) return up;
    return null;
  };
  const shown = (element) => {
    const own = box(element);
    const list = scroller(element);
    if (!list) return own;
    const frame = box(list);
    const left = Math.max(own.left, frame.left), right = Math.min(own.right, frame.right);
    const top = Math.max(own.top, frame.top), bottom = Math.min(own.bottom, frame.bottom);
    return { left, right, top, bottom: Math.max(top, bottom) };
  };
  const controls = Array.from(document.querySelectorAll('main button, main input, aside button, aside select'));
  for (const control of controls) {
    const area = box(control.closest('main, aside'));
    const frame = scroller(control) ? box(scroller(control)) : box(control);
    if (!inside(frame, view) || !inside(frame, area)) faults.push(name(control) + ' is cut off');
    if (control.tagName === 'BUTTON' && control.textContent.trim() && !inside(textBox(control), box(control)))
      faults.push('the text of ' + name(control) + ' is cut');
  }
  controls.forEach((a, i) =>
    controls.slice(i + 1).forEach((b) => {
      if (overlap(shown(a), shown(b))) faults.push(name(a) + ' overlaps ' + name(b));
    }),
  );

  // The editor row: bounded by the window, the editor and the preview side by
  // side, each at least a third of it.
  const textarea = document.querySelector('main textarea');
  const column = textarea.parentElement;
  const row = column.parentElement;
  const counter = Array.from(row.children).find((child) => child.classList.contains('z-20'));
  const pane = Array.from(row.children).find((child) => child !== column && child !== counter);
  const rowBox = box(row);
  if (!inside(rowBox, view)) faults.push('the editor row leaves the window: ' + JSON.stringify(rowBox));
  if (box(column).width < rowBox.width / 3 - 0.5)
    faults.push('the editor is ' + box(column).width + ' of ' + rowBox.width);
  if (!inside(box(column), rowBox)) faults.push('the editor leaves the row');
  if (textarea.scrollWidth > textarea.clientWidth) faults.push('the editor scrolls sideways');
  const mirror = column.querySelector('[aria-hidden="true"]');
  const lines = textBox(mirror);
  if (lines.left < box(column).left - 0.5 || lines.right > box(column).right + 0.5)
    faults.push('the editor text leaves the editor: ' + lines.left + '..' + lines.right);
  if (pane) {
    if (box(pane).width < rowBox.width / 3 - 0.5)
      faults.push('the preview is ' + box(pane).width + ' of ' + rowBox.width);
    if (!inside(box(pane), rowBox)) faults.push('the preview leaves the row');
    if (overlap(box(column), box(pane))) faults.push('the editor overlaps the preview');
    if (pane.scrollHeight <= pane.clientHeight)
      faults.push('the preview does not scroll: ' + pane.scrollHeight + ' in ' + pane.clientHeight);
    if (overlap(box(counter), box(pane))) faults.push('the counter is over the preview');
    // A table wider than the pane can be scrolled into view, not cut off.
    const table = pane.querySelector('#preview_content')?.shadowRoot?.querySelector('table');
    if (table) {
      const up = (element) =>
        element.parentElement ?? (element.getRootNode() instanceof ShadowRoot ? element.getRootNode().host : null);
      let clip = null;
      for (let element = up(table); element && element !== row; element = up(element))
        if (getComputedStyle(element).overflowX !== 'visible') {
          clip ??= element;
          element.scrollLeft = element.scrollWidth;
        }
      if (!clip || box(table).right > box(clip).right + 0.5)
        faults.push('the table is cut at ' + (clip ? box(clip).right : '?') + ': it ends at ' + box(table).right);
      for (let element = up(table); element && element !== row; element = up(element)) element.scrollLeft = 0;
    }
  }

  // The counter: whole, in the row, over no text.
  if (!inside(box(counter), rowBox)) faults.push('the counter leaves the row');
  if (!inside(textBox(counter), box(counter))) faults.push('the counter text is cut');
  if (overlap(box(counter), box(textarea))) faults.push('the counter is over the editor text');
  return faults;
`;

async function layoutFaults(session) {
  await sleep(250); // the main column's width transition
  return session.execute(LAYOUT_FAULTS);
}

async function saveScreenshot(session, file) {
  const png = await session.screenshot();
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  const folder = process.env.MIRVANE_SCREENSHOTS;
  if (folder) {
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, file), png);
  }
}

// The sidebar's collapse button, or the header's menu button.
const toggleSidebar = (session, open) =>
  session.execute(
    `(arguments[0] ? document.querySelector('header button') : document.querySelector('aside button')).click()`,
    open,
  );

describe('the main view at every window size', { skip }, () => {
  for (const [language, theme] of [
    ['en', 'light'],
    ['ja', 'dark'],
  ]) {
    test(`editor and preview share the window, nothing cut (${language}, ${theme})`, async () => {
      const folders = { memos: { [`${localToday()}.md`]: ordinaryMemo() } };
      const settings = () => ({
        language,
        theme,
        extension: '.md',
        show_invisible_chars: true,
      });
      await withPage({ folders, settings }, async ({ session }) => {
        await clickButton(session, 'Preview');
        await session.waitFor(
          // Rendered: the memo is longer than the pane.
          `const pane = document.querySelector('main textarea').parentElement.nextElementSibling;
           return pane.scrollHeight > pane.clientHeight + 100;`,
        );
        for (const sidebar of [true, false]) {
          if (!sidebar) await toggleSidebar(session, false);
          for (const [width, height] of SIZES) {
            await session.resize(width, height);
            const where = `${width}×${height}, sidebar ${sidebar ? 'shown' : 'hidden'}`;
            assert.deepEqual(await layoutFaults(session), [], where);
            if (sidebar && (width === 1200 || width === 600))
              await saveScreenshot(session, `layout-${theme}-${width}x${height}.png`);
          }
          if (!sidebar) await toggleSidebar(session, true);
        }

        // The preview scrolls in its pane; the page stays where it is.
        await session.resize(800, 600);
        const scrolled = await session.execute(
          `const pane = document.querySelector('main textarea').parentElement.nextElementSibling;
           pane.scrollTop = 300;
           return { pane: pane.scrollTop, page: document.scrollingElement.scrollTop, main: document.querySelector('main').scrollTop };`,
        );
        assert.deepEqual(scrolled, { pane: 300, page: 0, main: 0 });

        // Without the preview the editor takes the row, the counter still
        // beside the text rather than on it.
        await clickButton(session, 'Preview');
        for (const [width, height] of [SIZES[0], SIZES[3]]) {
          await session.resize(width, height);
          assert.deepEqual(
            await layoutFaults(session),
            [],
            `${width}×${height} without the preview`,
          );
          const share = await session.execute(
            `const column = document.querySelector('main textarea').parentElement;
             return column.getBoundingClientRect().width / column.parentElement.getBoundingClientRect().width;`,
          );
          assert.ok(share > 0.99 || width > 1500, `the editor alone takes ${share} of the row`);
        }
      });
    });
  }

  test('a long memo list, a large editor font and the Japanese texts fit a 600×400 window', async () => {
    const memos = {
      [`${localToday()}.md`]: '長い単語：' + 'あ'.repeat(80) + '\n' + 'word '.repeat(60),
    };
    for (let day = 1; day <= 28; day++)
      memos[`2024-02-${String(day).padStart(2, '0')}_会議メモ.md`] = 'x';
    const settings = () => ({ language: 'ja', extension: '.md', font_size: 48 });
    await withPage({ folders: { memos }, settings, listed: 29 }, async ({ session }) => {
      await session.resize(600, 400);
      assert.deepEqual(await layoutFaults(session), []);
      const list = await session.execute(
        `const list = document.querySelector('aside .flex-grow');
         return { scrolls: list.scrollHeight > list.clientHeight,
                  footer: document.querySelector('aside > div:last-child').getBoundingClientRect().bottom };`,
      );
      assert.equal(list.scrolls, true);
      assert.ok(list.footer <= 400, `the sidebar's buttons end at ${list.footer}`);
    });
  });
});
