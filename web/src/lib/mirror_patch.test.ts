// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { mirrorHtml, mirrorSource } from './mirror_html';
import { MirrorPatcher } from './mirror_patch';

// What the element holds after its whole HTML is assigned.
function parsed(text: string, marks: boolean): string {
  const reference = document.createElement('div');
  reference.innerHTML = mirrorHtml(text, marks);
  return reference.innerHTML;
}

function randomEdit(text: string, random: () => number): string {
  const pieces = [
    'a',
    ' ',
    '\t',
    '\u3000',
    '\n',
    '<',
    '&',
    'xy z\n',
    '\n\n',
    'é',
    '\r',
    '\r\n',
    '\0',
  ];
  const start = Math.floor(random() * (text.length + 1));
  const end = Math.min(text.length, start + Math.floor(random() * 4));
  const insert = random() < 0.3 ? '' : pieces[Math.floor(random() * pieces.length)];
  return text.slice(0, start) + insert + text.slice(end);
}

function seeded(seed: number): () => number {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

describe('MirrorPatcher', () => {
  it.each([true, false])(
    'keeps the HTML of mirrorHtml through random edits (marks %s)',
    (marks) => {
      const element = document.createElement('div');
      const patcher = new MirrorPatcher(element);
      const random = seeded(marks ? 7 : 11);
      let text = '';
      for (let step = 0; step < 3000; step++) {
        text = randomEdit(text, random);
        patcher.update(mirrorSource(text), marks);
        if (element.innerHTML !== parsed(text, marks)) {
          throw new Error(`step ${step}: ${JSON.stringify(text)}`);
        }
      }
    },
  );

  it.each([
    ['ab\ncd', 'abcd'],
    ['abcd', 'ab\ncd'],
    ['a\n', 'a'],
    ['a', 'a\n'],
    ['\nx', 'x'],
    ['x\n\ny', 'x\ny'],
    ['line\n', ''],
    ['a\u0000b\nc', 'a\u0000b\nc\nd'],
    ['\u0000\nz', 'y\u0000\nz'],
    ['a\r\nb', 'a\rb'],
    ['😀 x\ny', '😀 😀x\ny'],
  ])('patches %j into %j', (before, after) => {
    const element = document.createElement('div');
    const patcher = new MirrorPatcher(element);
    patcher.update(mirrorSource(before), true);
    patcher.update(mirrorSource(after), true);
    expect(element.innerHTML).toBe(parsed(after, true));
  });

  it('changes only the text node of a word typed into', () => {
    const element = document.createElement('div');
    const patcher = new MirrorPatcher(element);
    patcher.update('one two\nthree four', true);
    const before = Array.from(element.childNodes);
    const data = before.map((node) => node.textContent);
    patcher.update('one twoo\nthree four', true);
    const after = Array.from(element.childNodes);
    expect(after).toHaveLength(before.length);
    after.forEach((node, i) => expect(node).toBe(before[i]));
    expect(after.map((node) => node.textContent)).toEqual(
      data.map((t) => (t === 'two\n' ? 'twoo\n' : t)),
    );
  });

  it('follows the marks setting with no change of text', () => {
    const element = document.createElement('div');
    const patcher = new MirrorPatcher(element);
    patcher.update('a b', true);
    patcher.update('a b', false);
    expect(element.innerHTML).toBe('a b');
    patcher.update('a b', true);
    expect(element.innerHTML).toBe(parsed('a b', true));
  });
});
