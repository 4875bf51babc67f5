import { describe, expect, it } from 'vitest';
import { appendFolder, clampActiveIndex, folderLabel, folderTextToPaths } from './folder_text';

describe('folder text', () => {
  it.each([
    ['', []],
    ['/a', ['/a']],
    ['\n  /a  \n\n \t \n/b c\r\n\u3000/d\u3000\n/a', ['/a', '/b c', '/d', '/a']],
    ['\u00a0/e\u2003\n\u0085', ['/e']],
  ])('%j gives %j', (text, paths) => {
    expect(folderTextToPaths(text)).toEqual(paths);
  });

  it('keeps the first 256 folders', () => {
    const lines = Array.from({ length: 300 }, (_, i) => `/f${i}`);
    const paths = folderTextToPaths(lines.join('\n'));
    expect(paths).toHaveLength(256);
    expect(paths.at(-1)).toBe('/f255');
  });

  it.each([
    [0, 2, 0],
    [1, 2, 1],
    [2, 2, 1],
    [7, 2, 1],
    [3, 0, 0],
  ])('index %i with %i folders becomes %i', (index, count, expected) => {
    expect(clampActiveIndex(index, count)).toBe(expected);
  });

  it.each([
    ['', '/p', '/p\n'],
    ['/a', '/p', '/a\n/p\n'],
    ['/a\n', '/p', '/a\n/p\n'],
    ['/p\n', '/p', '/p\n/p\n'],
  ])('adding %j to %j gives %j', (text, path, expected) => {
    expect(appendFolder(text, path)).toBe(expected);
  });

  it.each([
    ['/home/me/memos', 'memos'],
    ['C:\\Users\\me\\Memos', 'Memos'],
    ['/mixed\\sep/last', 'last'],
    ['C:\\', 'C:\\'],
    ['/', '/'],
    ['/a/b/', '/a/b/'],
    ['plain', 'plain'],
  ])('the switcher shows %s as %s', (path, label) => {
    expect(folderLabel(path)).toBe(label);
  });
});
