// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { mirrorHtml } from './mirror_html';
import { MirrorBlocks } from './mirror_blocks';

// What an element holds after the whole of `mirrorHtml(text)` is assigned.
function parsed(text: string, marks: boolean): string {
  const reference = document.createElement('div');
  reference.innerHTML = mirrorHtml(text, marks);
  return reference.innerHTML;
}

const blocksOf = (element: HTMLElement) =>
  Array.from(element.children).flatMap((group) => Array.from(group.children) as HTMLElement[]);

// The blocks' HTML joined is the mirror's; there is one block per line, each
// but the last ending at its line feed; no group is empty or much larger than
// its size.
function checkBlocks(element: HTMLElement, text: string, marks: boolean): void {
  const blocks = blocksOf(element);
  expect(blocks.map((block) => block.innerHTML).join('')).toBe(parsed(text, marks));
  const source = text.endsWith('\n') ? text + ' ' : text;
  expect(blocks).toHaveLength(source === '' ? 0 : source.split('\n').length);
  const unended = blocks.slice(0, -1).filter((block) => !block.textContent?.endsWith('\n'));
  expect(unended).toEqual([]);
  const sizes = Array.from(element.children, (group) => group.childElementCount);
  expect(sizes.filter((size) => size === 0 || size > 64)).toEqual([]);
}

function seeded(seed: number): () => number {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

// Small edits at any place, now and then a paste of many lines or a cut of a
// large part, so that blocks join, part and groups split and empty.
function randomEdit(text: string, random: () => number): string {
  const pieces = ['a', ' ', '\t', '\u3000', '\n', '<', '&', 'xy z\n', '\n\n', 'é', '\r\n', '\0'];
  const start = Math.floor(random() * (text.length + 1));
  const roll = random();
  let length = Math.floor(random() * 4);
  let insert = roll < 0.3 ? '' : pieces[Math.floor(random() * pieces.length)];
  if (roll > 0.97 && text.length < 3000)
    insert = 'pasted line\n'.repeat(1 + Math.floor(random() * 60));
  else if (roll > 0.95) length = Math.floor(random() * text.length);
  return text.slice(0, start) + insert + text.slice(Math.min(text.length, start + length));
}

describe('MirrorBlocks', () => {
  it.each([
    [true, 3],
    [false, 5],
    [true, 17],
  ])(
    'keeps the blocks equal to mirrorHtml through random edits (marks %s, seed %i)',
    (marks, seed) => {
      const element = document.createElement('div');
      const mirror = new MirrorBlocks(element);
      const random = seeded(seed);
      let text = 'first line\n'.repeat(100);
      mirror.update(text, marks);
      for (let step = 0; step < 800; step++) {
        text = randomEdit(text, random);
        mirror.update(text, marks);
        try {
          checkBlocks(element, text, marks);
        } catch (error) {
          throw new Error(`step ${step}: ${JSON.stringify(text.slice(0, 200))}: ${error}`);
        }
      }
    },
    30000,
  );

  it.each([
    ['ab\ncd', 'abcd'],
    ['abcd', 'ab\ncd'],
    ['a\n', 'a'],
    ['a', 'a\n'],
    ['', 'x\ny\n'],
    ['x\ny\n', ''],
    ['\nx', 'x'],
    ['x\n\ny', 'x\ny'],
    ['one\ntwo\nthree', 'one\nTWO\nthree'],
    ['one\ntwo\nthree', 'one\nt\nw\no\nthree'],
    ['one\ntwo\nthree', 'oree'],
    ['a\r\nb', 'a\rb'],
  ])('patches %j into %j', (before, after) => {
    const element = document.createElement('div');
    const mirror = new MirrorBlocks(element);
    mirror.update(before, true);
    mirror.update(after, true);
    checkBlocks(element, after, true);
  });

  it('touches only the block of the line typed into', () => {
    const element = document.createElement('div');
    const mirror = new MirrorBlocks(element);
    const lines = Array.from({ length: 100 }, (_, i) => `line ${i} of the memo`);
    mirror.update(lines.join('\n'), true);
    const before = blocksOf(element);
    const children = before.map((block) => Array.from(block.childNodes));
    lines[40] = 'line 40 of the memoo';
    mirror.update(lines.join('\n'), true);
    const after = blocksOf(element);
    expect(after).toHaveLength(100);
    after.forEach((block, i) => {
      expect(block).toBe(before[i]);
      if (i !== 40) expect(Array.from(block.childNodes)).toEqual(children[i]);
    });
    expect(after[40].textContent).toBe('line 40 of the memoo\n');
  });

  it('cuts a long paste into groups of about 32 blocks', () => {
    const element = document.createElement('div');
    const mirror = new MirrorBlocks(element);
    mirror.update('top\nbottom', true);
    const text = 'top\n' + 'pasted\n'.repeat(1000) + 'bottom';
    mirror.update(text, true);
    checkBlocks(element, text, true);
    expect(element.childElementCount).toBeGreaterThanOrEqual(1002 / 64);
  });

  it('follows the marks setting with no change of text', () => {
    const element = document.createElement('div');
    const mirror = new MirrorBlocks(element);
    mirror.update('a b\nc', true);
    mirror.update('a b\nc', false);
    checkBlocks(element, 'a b\nc', false);
    mirror.update('a b\nc', true);
    checkBlocks(element, 'a b\nc', true);
  });
});
