import { describe, expect, it } from 'vitest';
import { buildMemoName, freeTitle, isHighlighted, listedLabel, parseMemoName } from './memo_name';

describe('names in the memo list', () => {
  it.each([
    // name, memo date, title, highlighted
    ['2024-05-01.txt', '2024-05-01', '', true],
    ['2024-05-01_Plan.txt', '2024-05-01', '', true],
    ['2024-05-01_Plan.txt', '2024-05-01', 'Plan', true],
    ['2024-05-01_Plan.txt', '2024-05-01', 'lan', true],
    ['2024-05-01.txt', '2024-05-01', 'Plan', false],
    ['2024-04-30_Plan.txt', '2024-05-01', 'Plan', false],
    ['2024-05-01.txt', '', '', false],
  ])('%s with the memo %s %j: highlighted %s', (name, date, title, expected) => {
    expect(isHighlighted(name, date, title)).toBe(expected);
  });

  it.each([
    ['2024-05-01_Plan.md', '.md', '2024-05-01_Plan'],
    ['2024-05-01.txt', '.md', '2024-05-01.txt'],
    ['2024-05-01_a.md.md', '.md', '2024-05-01_a.md'],
    ['2024-05-01_x.mdnotes.md', '.md', '2024-05-01_xnotes.md'],
    ['2024-05-01.txt', '', '2024-05-01.txt'],
    ['2024-05-01_$&.txt', '.txt', '2024-05-01_$&'],
  ])('%s shows without the first %j as %s', (name, extension, shown) => {
    expect(listedLabel(name, extension)).toBe(shown);
  });
});

describe('memo names', () => {
  it.each([
    ['2024-05-01_Plan!.txt', { date: '2024-05-01', title: 'Plan!' }],
    ['2024-05-01_Plan.tx-t', { date: '2024-05-01', title: '' }],
    ['2024-05-01_Plan', { date: '2024-05-01', title: '' }],
    ['2024-05-01_Plan.', { date: '2024-05-01', title: '' }],
    ['２０２４-05-01_x.txt', { date: null, title: '２０２４-05-01_x' }],
    ['.hidden.txt', { date: null, title: '' }],
  ])('%s reads back as %j', (name, expected) => {
    expect(parseMemoName(name)).toEqual(expected);
  });

  it.each([
    ['2024-05-01', '', '.txt', '2024-05-01.txt'],
    ['2024-05-01', 'a/b\\c', '.txt', '2024-05-01_a_b_c.txt'],
    ['2024-05-01', ' ', '.md', '2024-05-01_ .md'],
  ])('%s, %j and %s are written as %s', (date, title, extension, name) => {
    expect(buildMemoName(date, title, extension)).toBe(name);
  });

  it('finds the first free title, folding separators like the store', () => {
    expect(freeTitle('Plan', '2024-05-01', '.txt', [])).toBe('Plan (2)');
    expect(
      freeTitle('a/b', '2024-05-01', '.txt', ['2024-05-01_a_b (2).txt', '2024-05-01_a_b (3).txt']),
    ).toBe('a/b (4)');
    expect(freeTitle('', '2024-05-01', '.md', ['2024-05-01_(2).md'])).toBe('(3)');
  });
});
