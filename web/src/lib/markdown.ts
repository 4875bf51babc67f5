import { marked } from 'marked';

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
