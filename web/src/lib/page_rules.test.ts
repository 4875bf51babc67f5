import { describe, expect, it } from 'vitest';
import { parseFontSize } from './font_size';
import { counterText, fillText, TEXTS, textsFor } from './texts';
import { applyTheme, isDarkTheme } from './theme';
import { isBlank, localToday } from './today';

describe('texts', () => {
  it.each([
    ['en', 'Files'],
    ['ja', 'ファイル'],
    ['', 'ファイル'],
    ['fr', 'ファイル'],
    ['EN', 'ファイル'],
    ['constructor', 'ファイル'],
    ['__proto__', 'ファイル'],
  ])('language %j shows %s', (language, files) => {
    expect(textsFor(language).files).toBe(files);
  });

  it('has the same keys in both tables: the 32 of the page, the 6 about saving and the preview', () => {
    expect(Object.keys(TEXTS.en)).toEqual(Object.keys(TEXTS.ja));
    expect(Object.keys(TEXTS.en)).toHaveLength(39);
  });

  it('fills placeholders and leaves unknown ones and replacement patterns alone', () => {
    expect(fillText('{name} as {saved}; {other}', { name: 'a', saved: "$& $'" })).toBe(
      "a as $& $'; {other}",
    );
  });

  it.each([
    ['', 'en', '0 characters'],
    ['ab\ncd', 'en', '5 characters'],
    ['😀\t', 'ja', '3 文字'],
  ])('counter for %j in %s is %s', (text, language, shown) => {
    expect(counterText(text, textsFor(language))).toBe(shown);
  });
});

describe('theme', () => {
  it.each([
    ['dark', false, true],
    ['system', true, true],
    ['system', false, false],
    ['light', true, false],
    ['blue', true, false],
    ['', true, false],
  ])('theme %j with a dark system %s is dark: %s', (theme, system, dark) => {
    expect(isDarkTheme(theme, system)).toBe(dark);
  });

  it('adds and removes the class on the root', () => {
    const classes = new Set<string>();
    const root = {
      classList: {
        toggle: (name: string, on: boolean) => (on ? classes.add(name) : classes.delete(name)),
      },
    } as unknown as HTMLElement;
    applyTheme('dark', root, false);
    expect(classes.has('dark')).toBe(true);
    applyTheme('light', root, true);
    expect(classes.has('dark')).toBe(false);
  });
});

describe('font size entries', () => {
  it.each([
    ['16', 16],
    ['8', 8],
    ['100', 100],
    [' 12 ', 12],
    ['7', null],
    ['101', null],
    ['0', null],
    ['99999', null],
    ['4294967296', null],
    ['NaN', null],
    ['1e1', 10],
    ['', null],
    ['  ', null],
    ['1.5', null],
    ['-3', null],
    ['abc', null],
  ])('%j gives %j', (entry, size) => {
    expect(parseFontSize(entry)).toBe(size);
  });
});

describe('dates and blank texts', () => {
  it('writes the local date zero-padded', () => {
    expect(localToday(new Date(2024, 0, 5, 0, 30))).toBe('2024-01-05');
    expect(localToday(new Date(987, 11, 31, 23, 59))).toBe('0987-12-31');
  });

  it.each([
    ['', true],
    [' \t\n\r\v\f\u3000\u00a0\ufeff\u2028', true],
    ['\u200b', false],
    [' a ', false],
  ])('%j is blank: %s', (text, blank) => {
    expect(isBlank(text)).toBe(blank);
  });
});
