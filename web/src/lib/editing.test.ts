import { describe, expect, it } from 'vitest';
import { tabEdit, TABLE_TEMPLATE, TOOLBAR_ACTIONS, wrapEdit } from './editing';

describe('tabEdit', () => {
  it.each([
    ['abcdefg', 2, 5, 'ab\tfg', 3],
    ['', 0, 0, '\t', 1],
    ['ab', 2, 2, 'ab\t', 3],
    ['a😀b', 1, 3, 'a\tb', 2],
  ])('%j with %i..%i gives %j, caret %i', (text, start, end, result, caret) => {
    expect(tabEdit(text, start, end)).toEqual({
      text: result,
      selectionStart: caret,
      selectionEnd: caret,
    });
  });
});

describe('wrapEdit', () => {
  const action = (icon: string) => TOOLBAR_ACTIONS.find((a) => a.icon === icon)!;
  const wrap = (text: string, s: number, e: number, icon: string) => {
    const { prefix, suffix, placeholder } = action(icon);
    return wrapEdit(text, s, e, prefix, suffix, placeholder);
  };

  it.each([
    ['', 0, 0, 'bold', '**太字**', 2, 4],
    ['abcde', 1, 4, 'bold', 'a**bcd**e', 1, 8],
    ['line one', 5, 5, 'type', 'line # 見出しone', 7, 10],
    ['x', 0, 1, 'code', '`x`', 0, 3],
    ['x', 0, 1, 'underline', '<u>x</u>', 0, 8],
    ['x', 1, 1, 'quote', 'x> 引用', 3, 5],
    ['**b**', 0, 5, 'bold', '****b****', 0, 9],
    ['ab', 1, 1, 'table', 'a' + TABLE_TEMPLATE + 'b', 53, 53],
    ['abc', 1, 2, 'table', 'a' + TABLE_TEMPLATE + 'bc', 1, 54],
  ])('%j %i..%i with %s gives %j, selected %i..%i', (text, s, e, icon, result, from, to) => {
    expect(wrap(text, s, e, icon)).toEqual({
      text: result,
      selectionStart: from,
      selectionEnd: to,
    });
  });

  it('has the table template of 52 code units', () => {
    expect(TABLE_TEMPLATE.length).toBe(52);
  });
});
