import { marked, type Token } from 'marked';

// Where one of marked's rules starts with "^" in every alternative, it can only
// match at the start of the rest of the text. JavaScriptCore's engine still
// tries such a pattern at every later position when it cannot compile it, so
// each rule costs the length of the rest of the memo and a render grows with
// the square of its length (3 s for 100 KB). A sticky copy is tried at the
// start alone and matches exactly what the rule matched.
class AtStart extends RegExp {
  exec(text: string): RegExpExecArray | null {
    this.lastIndex = 0;
    return super.exec(text);
  }
}

function topLevelAlternatives(source: string): string[] {
  const alternatives: string[] = [];
  let depth = 0;
  let inClass = false;
  let start = 0;
  for (let i = 0; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') i++;
    else if (inClass) inClass = c !== ']';
    else if (c === '[') inClass = true;
    else if (c === '(') depth++;
    else if (c === ')') depth--;
    else if (c === '|' && depth === 0) {
      alternatives.push(source.slice(start, i));
      start = i + 1;
    }
  }
  alternatives.push(source.slice(start));
  return alternatives;
}

export function anchoredAtStart(rule: RegExp): boolean {
  return (
    !/[gmy]/.test(rule.flags) &&
    topLevelAlternatives(rule.source).every((alternative) => alternative.startsWith('^'))
  );
}

function stickRules(table: Record<string, unknown>): void {
  for (const [name, rule] of Object.entries(table)) {
    if (rule instanceof RegExp && !(rule instanceof AtStart) && anchoredAtStart(rule))
      table[name] = new AtStart(rule.source, rule.flags + 'y');
  }
}

// The default options are GitHub-flavoured.
stickRules(marked.Lexer.rules.block.gfm);
stickRules(marked.Lexer.rules.inline.gfm);

// GitHub-flavoured, no line breaks: marked's defaults. The HTML is not yet
// sanitised: that needs a document, which the render worker has not.
export function markdownHtml(text: string): string {
  return marked.parse(text, { async: false });
}

// A memo's HTML, either whole or as the HTML of each top-level block where
// each block can be parsed apart from the others with the same result.
export type RenderedMemo = { html: string } | { blocks: string[] };

// Tags of running text that the memo may write inside a block, such as the
// underline of the toolbar; a block that closes every such tag it opens
// leaves nothing open for the blocks after it.
const INLINE_TAGS = new Set(
  'abbr b bdi bdo br cite code del dfn em i img ins kbd mark q s samp small span strong sub sup u var wbr'.split(
    ' ',
  ),
);
const VOID_TAGS = new Set(['br', 'img', 'wbr']);
const TAG = /^<(\/?)([a-zA-Z][a-zA-Z0-9]*)(?:\s[^<>]*)?\/?>$/;
const COMMENT = /^<!--[\s\S]*?-->$/;

function closesItsTags(block: Token): boolean {
  const open: string[] = [];
  let closes = true;
  marked.walkTokens([block], (token) => {
    if (!closes || token.type !== 'html') return;
    const text = token.text as string;
    const tag = TAG.exec(text);
    const name = tag?.[2].toLowerCase() ?? '';
    if (COMMENT.test(text) && !token.block) return;
    if (token.block || !tag || !INLINE_TAGS.has(name)) closes = false;
    else if (VOID_TAGS.has(name)) return;
    else if (tag[1] === '') open.push(name);
    else if (open.pop() !== name) closes = false;
  });
  return closes && open.length === 0;
}

export function renderMemo(text: string): RenderedMemo {
  const tokens = marked.lexer(text);
  const html = marked.parser(tokens);
  if (!tokens.every(closesItsTags)) return { html };
  const blocks = tokens.map((token) => marked.parser([token])).filter((block) => block !== '');
  return blocks.join('') === html ? { blocks } : { html };
}
