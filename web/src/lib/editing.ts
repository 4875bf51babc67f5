// Text changes of the editor keys and the Markdown toolbar, as plain functions.

export interface Edit {
  text: string;
  selectionStart: number;
  selectionEnd: number;
}

export function tabEdit(text: string, start: number, end: number): Edit {
  const caret = start + 1;
  return {
    text: text.slice(0, start) + '\t' + text.slice(end),
    selectionStart: caret,
    selectionEnd: caret,
  };
}

export function wrapEdit(
  text: string,
  start: number,
  end: number,
  prefix: string,
  suffix: string,
  placeholder: string,
): Edit {
  const selected = text.slice(start, end);
  const inner = selected !== '' ? selected : placeholder;
  const next = text.slice(0, start) + prefix + inner + suffix + text.slice(end);
  const afterPrefix = start + prefix.length;
  if (selected !== '') {
    return {
      text: next,
      selectionStart: start,
      selectionEnd: afterPrefix + selected.length + suffix.length,
    };
  }
  if (placeholder !== '') {
    return {
      text: next,
      selectionStart: afterPrefix,
      selectionEnd: afterPrefix + placeholder.length,
    };
  }
  return { text: next, selectionStart: afterPrefix, selectionEnd: afterPrefix };
}

export const TABLE_TEMPLATE = '\n| 列1 | 列2 | 列3 |\n| --- | --- | --- |\n| 値 | 値 | 値 |\n';

export interface ToolbarAction {
  tooltip: string;
  icon: string;
  prefix: string;
  suffix: string;
  placeholder: string;
}

export const TOOLBAR_ACTIONS: ToolbarAction[] = [
  { tooltip: 'Heading (見出し)', icon: 'type', prefix: '# ', suffix: '', placeholder: '見出し' },
  { tooltip: 'Bold (太字)', icon: 'bold', prefix: '**', suffix: '**', placeholder: '太字' },
  { tooltip: 'Italic (斜体)', icon: 'italic', prefix: '*', suffix: '*', placeholder: '斜体' },
  {
    tooltip: 'Underline (下線)',
    icon: 'underline',
    prefix: '<u>',
    suffix: '</u>',
    placeholder: '下線',
  },
  {
    tooltip: 'Strikethrough (打消し線)',
    icon: 'strikethrough',
    prefix: '~~',
    suffix: '~~',
    placeholder: '打消し線',
  },
  { tooltip: 'Quote (引用)', icon: 'quote', prefix: '> ', suffix: '', placeholder: '引用' },
  { tooltip: 'Code (コード)', icon: 'code', prefix: '`', suffix: '`', placeholder: 'コード' },
  { tooltip: 'Table (表)', icon: 'table', prefix: TABLE_TEMPLATE, suffix: '', placeholder: '' },
];
