import { describe, expect, it } from 'vitest';
import { marked } from 'marked';

// Every construct of GitHub-flavoured Markdown that a block or inline rule reads.
const FRAGMENTS = [
  '# Heading\n',
  '###### Six #\n',
  'Setext\n===\n',
  'Setext two\n---\n',
  'para *em* **strong** ***both*** _u_ __uu__ ~~del~~ ~one~\n',
  'a line\nanother line\n',
  'hard  \nbreak\\\nthere\n',
  '- one\n- two\n  - nested\n    1. deep\n',
  '1. first\n2) second\n3. third\n',
  '* loose\n\n* list\n',
  '- [ ] task\n- [x] done\n',
  '> quote\n> > nested\n lazy\n',
  '```js\nconst x = 1;\n\n```\n',
  '~~~\ntilde\n~~~\n',
  '    indented code\n',
  '***\n',
  '- - -\n',
  '___\n',
  '| a | b | c |\n| :-- | :-: | --: |\n| 1 | 2 | 3 |\n| \\| | `|` | x |\n',
  '<div align="center">\n\n**inside**\n\n</div>\n',
  '<!-- comment -->\n',
  '<u>under</u> and <span style="color:red">red</span>\n',
  '[link](http://example.com "title") [ref][r] [r] ![img](a.png)\n',
  '[r]: http://example.com/ref  "Ref"\n',
  '<https://auto.example> www.example.com mail@example.com\n',
  '`code` ``co`de`` \\*escaped\\* &amp; &copy; &#35;\n',
  '*unclosed **mixed* text**\n',
  'Term with trailing spaces   \n',
  '\n\n\n',
  '日本語の段落、全角　空白と\tタブ。\n',
];

// A fixed sequence of pseudo-random numbers, so that a failure repeats.
function generator(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

function documents(count: number): string[] {
  const random = generator(7);
  const docs = [FRAGMENTS.join('\n')];
  for (let i = 0; i < count; i++) {
    let doc = '';
    const parts = 3 + Math.floor(random() * 12);
    for (let j = 0; j < parts; j++) {
      doc += FRAGMENTS[Math.floor(random() * FRAGMENTS.length)];
      doc += random() < 0.5 ? '\n' : '';
    }
    docs.push(doc);
  }
  return docs;
}

describe('markdownHtml', () => {
  it('gives what marked with its defaults gives, for every construct and their mixtures', async () => {
    const docs = documents(300);
    const expected = docs.map((doc) => marked.parse(doc, { async: false }));
    // Imported only now: importing it changes marked's rules in place.
    const { markdownHtml } = await import('./markdown');
    docs.forEach((doc, i) => expect(markdownHtml(doc), doc).toBe(expected[i]));
  });

  it('renders GitHub tables with their alignment, strikethrough and the underline element, and keeps single line feeds', async () => {
    const { markdownHtml } = await import('./markdown');
    const html = markdownHtml(
      '| a | b |\n| :--: | ---: |\n| 1 | 2 |\n\n~~gone~~ one\ntwo <u>x</u>',
    );
    expect(html).toContain('<th align="center">a</th>');
    expect(html).toContain('<td align="right">2</td>');
    expect(html).toContain('<del>gone</del> one\ntwo <u>x</u>');
    expect(html).not.toContain('<br>');
  });

  it('cuts a memo into blocks only where each block can be parsed alone', async () => {
    const { markdownHtml, renderMemo } = await import('./markdown');
    for (const doc of documents(100)) {
      const rendered = renderMemo(doc);
      const html = 'blocks' in rendered ? rendered.blocks.join('') : rendered.html;
      expect(html).toBe(markdownHtml(doc));
    }
    expect(renderMemo('a <u>b</u>\n\nc')).toEqual({
      blocks: ['<p>a <u>b</u></p>\n', '<p>c</p>\n'],
    });
    for (const held of ['a <u>b\n\nc</u>', '<div>\n\nx\n\n</div>', 'a <div>b</div>', 'x </u>'])
      expect(renderMemo(held), held).toEqual({ html: markdownHtml(held) });
  });

  it.each([
    [/^a/, true],
    [/^a|^b(c|d)/, true],
    [/^[|]x|^\|y/, true],
    [/^a|b/, false],
    [/(^a|^b)/, false],
    [/^a/m, false],
    [/^a/g, false],
  ])('takes %s for a rule that only matches at the start: %s', async (rule, anchored) => {
    const { anchoredAtStart } = await import('./markdown');
    expect(anchoredAtStart(rule)).toBe(anchored);
  });
});
