import { describe, expect, it } from 'vitest';
import { lineEndsOf, shownText, storedText } from './line_ends';

describe('line ends', () => {
  it.each([
    // stored, style, shown
    ['a\r\nb\r\n', 'crlf', 'a\nb\n'],
    ['a\r\n\r\nb', 'crlf', 'a\n\nb'],
    ['a\nb', 'lf', 'a\nb'],
    ['no breaks', 'lf', 'no breaks'],
    ['', 'lf', ''],
    ['a\r\nb\nc', 'lf', 'a\nb\nc'],
    ['a\rb\r\n', 'lf', 'a\nb\n'],
  ])('%j is %s and shows as %j', (stored, style, shown) => {
    expect(lineEndsOf(stored)).toBe(style);
    expect(shownText(stored)).toBe(shown);
  });

  it('gives back the stored text of an all-CRLF memo', () => {
    const stored = 'one\r\ntwo\r\n\r\nthree';
    expect(storedText(shownText(stored), lineEndsOf(stored))).toBe(stored);
    expect(storedText('a\nb', 'lf')).toBe('a\nb');
  });
});
