// What editing does to the editor's text area and the mirror behind it: the
// text changes themselves are in editing.ts.
import { tabEdit, wrapEdit, type Edit } from './editing';

// The mirror scrolls with the text area so that its marks stay under the text.
export function syncMirrorScroll(
  editor: HTMLTextAreaElement | null,
  mirror: HTMLElement | null,
): void {
  if (editor && mirror) {
    mirror.scrollTop = editor.scrollTop;
    mirror.scrollLeft = editor.scrollLeft;
  }
}

// The edit a Tab key makes in place of leaving the text area; null for any
// other key, which keeps its own action.
export function tabKeyEdit(
  event: KeyboardEvent,
  editor: HTMLTextAreaElement | null,
  text: string,
): Edit | null {
  if (event.key !== 'Tab') return null;
  event.preventDefault();
  if (!editor) return null;
  return tabEdit(text, editor.selectionStart, editor.selectionEnd);
}

// The edit a toolbar button makes around the text area's selection.
export function selectionWrapEdit(
  editor: HTMLTextAreaElement | null,
  text: string,
  prefix: string,
  suffix: string,
  placeholder: string,
): Edit | null {
  if (!editor) return null;
  return wrapEdit(text, editor.selectionStart, editor.selectionEnd, prefix, suffix, placeholder);
}

// Sets the selection an edit leaves, once the text area shows its text.
export function selectEdit(editor: HTMLTextAreaElement | null, edit: Edit, focus: boolean): void {
  if (!editor) return;
  if (focus) editor.focus();
  editor.setSelectionRange(edit.selectionStart, edit.selectionEnd);
}
