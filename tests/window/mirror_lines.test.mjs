// The mark layer draws every character on the line where the textarea has it,
// at the same place: over a grid of window widths and font sizes, a monospace
// and a proportional font, marks on and off, each visible character's line
// (from Range rects) in the mirror is compared with its line in a plain copy
// of the textarea (same font, content width, padding, pre-wrap), and the copy
// is checked against the textarea's own height.
// Run under xvfb-run with MIRVANE_PROGRAM naming the program built with
// MIRVANE_AUTOMATION.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { localToday } from './harness.mjs';
import { clickButton, skip, withPage } from './page_support.mjs';

const WIDTHS = [600, 740, 900, 1200];
const SIZES = [12, 16, 17, 20, 25, 31, 40];
const FAMILIES = ['monospace', 'sans-serif'];

const english =
  'Tried as a new user would, the editor shows two layers that must agree: where a line wraps, ' +
  'the space at the wrap point hangs at the end of the line, and every word after it starts the ' +
  'next one. This paragraph is long enough to wrap several times at every width and size, with ' +
  'short words, longer words such as internationalisation, and punctuation (commas, full stops; ' +
  'brackets) in between.';
const FIXTURE = [
  english,
  english.replaceAll('. ', '.  ').replaceAll(', ', ',    '),
  'trailing spaces   ',
  'a run of spaces' + ' '.repeat(40) + 'at a wrap point, then' + ' '.repeat(90) + 'more words',
  '\tone tab\t\ttwo tabs\tand a tab after words\tend\t',
  'ideographic\u3000spaces\u3000\u3000between words\u3000' + '全角\u3000空白'.repeat(12),
  '日本語の文章です。折り返しの位置が二つの層で同じになることを確かめるために、十分に長い一文を書いておきます。' +
    'English words mixed in 日本語 text, 句読点、括弧（かっこ）も入れる。',
  'x'.repeat(300) + ' and https://example.com/' + 'averyveryverylongpathwithoutanybreak'.repeat(4),
  '',
  '',
  'after two empty lines',
  english.slice(0, 140) + '\t\u3000 ' + english.slice(140),
  '',
].join('\n');

// Runs in the page: for each non-space character, its line and left edge in
// the mirror and in a hidden pre-wrap copy of the textarea (the height of
// its middle and its left edge); gives the disagreements and the line counts.
const MEASURE = `
  const editor = document.querySelector('main textarea');
  const mirror = editor.previousElementSibling;
  editor.scrollTop = 0;
  mirror.scrollTop = 0;
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const style = getComputedStyle(editor);
  const copy = document.createElement('div');
  for (const name of ['font-family', 'font-size', 'font-weight', 'font-style', 'line-height',
      'letter-spacing', 'word-spacing', 'tab-size', 'font-kerning', 'font-feature-settings',
      'font-variant-ligatures', 'text-rendering', 'padding-left', 'padding-right', 'padding-top',
      'padding-bottom', 'white-space', 'overflow-wrap', 'word-break', 'line-break'])
    copy.style.setProperty(name, style.getPropertyValue(name));
  Object.assign(copy.style, { position: 'absolute', left: '0px', top: '0px', visibility: 'hidden',
    boxSizing: 'border-box', width: editor.clientWidth + 'px' });
  copy.textContent = editor.value.endsWith('\\n') ? editor.value + ' ' : editor.value;
  document.body.append(copy);
  const lineHeight = parseFloat(style.lineHeight);
  const place = (root) => {
    const box = root.getBoundingClientRect();
    const top = box.top + root.clientTop + parseFloat(getComputedStyle(root).paddingTop) - root.scrollTop;
    const left = box.left + root.clientLeft + parseFloat(getComputedStyle(root).paddingLeft);
    const found = [];
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const data = node.data;
      for (let i = 0; i < data.length; i++) {
        const code = data.charCodeAt(i);
        const size = code >= 0xd800 && code < 0xdc00 ? 2 : 1;
        if (!/[ \\u3000\\t\\n]/.test(data[i])) {
          range.setStart(node, i);
          range.setEnd(node, i + size);
          // A character just after a line feed also gets an empty rect at the
          // end of the line before; its own is the widest.
          const rect = Array.from(range.getClientRects()).reduce((a, b) => (b.width > a.width ? b : a));
          found.push({ y: (rect.top + rect.bottom) / 2 - top, x: rect.left - left,
                       char: data.slice(i, i + size) });
        }
        i += size - 1;
      }
    }
    return found;
  };
  const drawn = place(mirror);
  const plain = place(copy);
  // Lines far from the view draw no marks; they must wrap the same.
  const groups = Array.from(mirror.children).filter((group) => group.classList.contains('marks-drawn'));
  groups.forEach((group) => group.classList.remove('marks-drawn'));
  const undrawn = place(mirror);
  groups.forEach((group) => group.classList.add('marks-drawn'));
  // The scroll heights: the copy's is its whole height, or the box's when shorter.
  const result = {
    heights: { textarea: editor.scrollHeight, mirror: mirror.scrollHeight,
               copy: Math.max(copy.scrollHeight, editor.clientHeight) },
    count: [drawn.length, plain.length],
    drawnGroups: groups.length,
    wrong: [],
  };
  copy.remove();
  for (const [name, mirrored] of [['drawn', drawn], ['undrawn', undrawn]]) {
    if (mirrored.length !== plain.length) result.wrong.push({ name, count: mirrored.length });
    for (let i = 0; i < Math.min(mirrored.length, plain.length); i++) {
      const a = mirrored[i];
      const b = plain[i];
      // The same line is the same height, give or take the rounding of boxes.
      if (a.char !== b.char || Math.abs(a.y - b.y) > lineHeight / 4 || Math.abs(a.x - b.x) > 0.5)
        result.wrong.push({ name, index: i, char: a.char, mirror: [+a.y.toFixed(1), +a.x.toFixed(2)],
                            copy: [+b.y.toFixed(1), +b.x.toFixed(2)] });
    }
  }
  result.wrongCount = result.wrong.length;
  result.wrong = result.wrong.slice(0, 4);
  return result;
`;

async function setControl(session, selector, value) {
  await session.execute(
    `const control = document.querySelector(arguments[0]);
     if (control.type === 'checkbox') { if (control.checked !== arguments[1]) control.click(); }
     else { control.value = String(arguments[1]);
            control.dispatchEvent(new Event(control.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true })); }`,
    selector,
    value,
  );
}

describe('the mark layer wraps as the textarea', { skip }, () => {
  test('every character on the same line and place, over widths, sizes, fonts and marks', async () => {
    const folders = { memos: { [`${localToday()}.txt`]: FIXTURE + '\n' } };
    await withPage({ folders }, async ({ session }) => {
      await session.waitFor(`return document.querySelector('main textarea').value.length > 1000`);
      // The dialog's controls change the settings at once; it stays open over the editor.
      await clickButton(session, 'Settings');
      const failures = [];
      let measured = 0;
      for (const family of FAMILIES) {
        await setControl(session, '#select_font_family', family);
        for (const marks of [true, false]) {
          await setControl(session, '#show_invisible', marks);
          for (const width of WIDTHS) {
            await session.command('POST', '/window/rect', { width, height: 800 });
            await sleep(200);
            for (const size of SIZES) {
              await setControl(session, '#input_font_size', size);
              const result = await session.evaluate(MEASURE);
              const name = `${family} ${size}px, ${width}px window, marks ${marks ? 'on' : 'off'}`;
              measured += result.count[0];
              const heights = result.heights;
              if (
                result.wrongCount > 0 ||
                result.count[0] !== result.count[1] ||
                (marks && result.drawnGroups === 0) ||
                Math.abs(heights.copy - heights.textarea) > 1 ||
                heights.mirror !== heights.textarea
              ) {
                failures.push(`${name}: ${JSON.stringify(result)}`);
              }
            }
          }
        }
      }
      assert.ok(measured > FAMILIES.length * 2 * WIDTHS.length * SIZES.length * 1000);
      assert.deepEqual(failures, []);
    });
  });

  // The images of the space marks hold the glyph in the colour and opacity of
  // the mark rules; a tab in view has its arrow.
  for (const theme of ['light', 'dark']) {
    test(`the marks' glyphs, colours and opacity in the ${theme} theme`, async () => {
      const folders = { memos: { [`${localToday()}.txt`]: 'a b\u3000c\td' } };
      const settings = () => ({
        theme,
        invisible_color_light: '#ff0000',
        invisible_color_dark: '#00ff00',
        invisible_opacity: '0.8',
      });
      await withPage({ folders, settings }, async ({ session }) => {
        await sleep(300);
        const look = await session.execute(`
          const mirror = document.querySelector('main textarea').previousElementSibling;
          const image = (name) => decodeURIComponent(getComputedStyle(mirror.querySelector(name)).backgroundImage);
          const tab = mirror.querySelector('.tab-char');
          return { half: image('.space-half'), full: image('.space-full'),
                   tab: getComputedStyle(tab, '::after').content, tabColor: getComputedStyle(tab, '::after').color,
                   tabOpacity: getComputedStyle(tab, '::after').opacity };`);
        const color = theme === 'dark' ? 'rgb(0, 255, 0)' : 'rgb(255, 0, 0)';
        for (const [image, glyph] of [
          [look.half, '·'],
          [look.full, '□'],
        ]) {
          assert.match(image, new RegExp(`fill="${color.replace(/[()]/g, '\\$&')}" fill-opacity="0.8"`));
          assert.match(image, new RegExp(`>${glyph}</text>`));
        }
        assert.deepEqual([look.tab, look.tabColor, look.tabOpacity], ['"→"', color, '0.8']);
      });
    });
  }
});
