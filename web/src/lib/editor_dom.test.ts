// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { selectEdit, selectionWrapEdit, syncMirrorScroll, tabKeyEdit } from './editor_dom';

function textArea(value: string, start: number, end: number): HTMLTextAreaElement {
  const editor = document.createElement('textarea');
  document.body.append(editor);
  editor.value = value;
  editor.setSelectionRange(start, end);
  return editor;
}

const key = (name: string) => new KeyboardEvent('keydown', { key: name, cancelable: true });

describe('the editor keys', () => {
  it('Tab replaces the selection with a tab instead of moving the focus', () => {
    const event = key('Tab');
    expect(tabKeyEdit(event, textArea('abcd', 1, 3), 'abcd')).toEqual({
      text: 'a\td',
      selectionStart: 2,
      selectionEnd: 2,
    });
    expect(event.defaultPrevented).toBe(true);
  });

  it('other keys keep their own action', () => {
    for (const name of ['a', 'Enter', 'Escape']) {
      const event = key(name);
      expect(tabKeyEdit(event, textArea('abcd', 1, 3), 'abcd')).toBeNull();
      expect(event.defaultPrevented).toBe(false);
    }
  });
});

describe('the toolbar', () => {
  it('wraps the selection and selects what it wrapped, focused', () => {
    const editor = textArea('say hi', 4, 6);
    const edit = selectionWrapEdit(editor, editor.value, '**', '**', 'bold');
    expect(edit).toEqual({ text: 'say **hi**', selectionStart: 4, selectionEnd: 10 });
    editor.value = edit!.text;
    editor.blur();
    selectEdit(editor, edit!, true);
    expect(document.activeElement).toBe(editor);
    expect([editor.selectionStart, editor.selectionEnd]).toEqual([4, 10]);
  });

  it('does nothing before the text area exists', () => {
    expect(selectionWrapEdit(null, 'x', '**', '**', 'bold')).toBeNull();
  });
});

it('the mirror follows the scrolled text area', () => {
  const editor = textArea('x', 0, 0);
  const mirror = document.createElement('div');
  editor.scrollTop = 120;
  editor.scrollLeft = 7;
  syncMirrorScroll(editor, mirror);
  expect([mirror.scrollTop, mirror.scrollLeft]).toEqual([120, 7]);
});
