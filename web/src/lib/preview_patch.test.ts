// @vitest-environment jsdom
import DOMPurify from 'dompurify';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { markdownHtml, renderMemo } from './markdown';
import { PreviewPatcher } from './preview_patch';

const MEMOS = [
  '',
  '# Title\n\nplain *text*\n\n- a\n- b\n',
  '\n\n  leading blanks\n',
  '<style>p{color:red}</style>\n\nfirst style is dropped',
  'text\n\n<style>header{display:none!important}</style>\n\n<div style="position:fixed;inset:0">x</div>\n',
  '<div align="center">\n\n**inside a raw block**\n\n</div>\n\nafter',
  '<details><summary>s</summary>\n\nbody\n\n</details>',
  'open <u>underline\n\nnext paragraph</u> closed',
  '<script>alert(1)</script>\n\n<img src="x" onerror="alert(1)">\n\n<a href="javascript:alert(1)">j</a>',
  '| a | b |\n| :-: | --: |\n| 1 | 2 |\n\n<table><tr><td>raw</td></tr></table>',
  '<!-- a comment -->\n\n<svg><a href="#x"><text>s</text></a></svg>\n\n<math><mi>x</mi></math>',
  '<form action="/x"><input name="q"><button>go</button></form>\n\n&nbsp;a&amp;b &lt;c&gt;',
  '<i data-unit="cut-abc">a memo that writes a marker</i>',
  "the toolbar's <u>underline</u> and <span><b>nested</b> tags</span><br>\n\n- in <s>a</s> list",
  'an <u>underline left open\n\nreaches the next paragraph',
  'a closing </u> alone, and <a href="/x">a raw link</a>',
];

const whole = (memo: string) => ({ html: markdownHtml(memo) });

function setup(sanitize?: (html: string) => string) {
  const target = document.createElement('div');
  return { target, patcher: new PreviewPatcher(target, sanitize) };
}

afterEach(() => vi.restoreAllMocks());

describe('PreviewPatcher', () => {
  it('shows what the sanitiser makes of the whole HTML, through any sequence of memos', async () => {
    const { target, patcher } = setup();
    const order = [...MEMOS, ...MEMOS.slice().reverse(), MEMOS.join('\n\n')];
    for (const memo of order) {
      const expected = DOMPurify.sanitize(markdownHtml(memo));
      // In blocks where the memo's blocks stand apart, and as one piece of HTML.
      for (const rendered of [renderMemo(memo), whole(memo)]) {
        expect(await patcher.show(rendered)).toBe(true);
        expect(target.innerHTML, memo).toBe(expected);
      }
    }
  });

  it('drops scripts, event handlers and script links', async () => {
    const { target, patcher } = setup();
    await patcher.show(whole(MEMOS[8]));
    expect(target.innerHTML).not.toMatch(/<script|onerror|javascript:/);
    expect(target.querySelector('img')?.getAttribute('src')).toBe('x');
  });

  it('sanitises and replaces only the top-level nodes that changed', async () => {
    const calls: string[] = [];
    const { target, patcher } = setup((html) => {
      calls.push(html);
      return DOMPurify.sanitize(html);
    });
    const paragraphs = Array.from({ length: 50 }, (_, i) => `paragraph ${i}`);
    await patcher.show(renderMemo(paragraphs.join('\n\n')));
    const first = target.querySelector('p');
    const last = target.lastElementChild;
    const edited = target.querySelectorAll('p')[20];
    calls.length = 0;
    paragraphs[20] = 'paragraph 20, **edited**';
    await patcher.show(renderMemo(paragraphs.join('\n\n')));
    expect(calls).toEqual(['<p>paragraph 20, <strong>edited</strong></p>\n']);
    expect(target.querySelector('p')).toBe(first);
    expect(target.lastElementChild).toBe(last);
    // The paragraph itself stays; only what it holds is new.
    expect(target.querySelectorAll('p')[20]).toBe(edited);
    expect(target.querySelectorAll('p')[20].innerHTML).toBe(
      'paragraph 20, <strong>edited</strong>',
    );
  });

  it('gives the keys their turn during a large change and drops it for a newer one', async () => {
    // Every reading of the clock is 5 ms later, so each batch ends a slice.
    let now = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => (now += 5));
    const { target, patcher } = setup();
    const long = Array.from({ length: 3000 }, (_, i) => `line ${i} `.repeat(5)).join('\n\n');
    const large = patcher.show(renderMemo(long));
    // Nothing of the large change is shown while it is in slices.
    expect(target.childNodes).toHaveLength(0);
    const small = patcher.show(whole('# newer'));
    expect(await large).toBe(false);
    expect(await small).toBe(true);
    expect(target.innerHTML).toBe('<h1>newer</h1>\n');
  });

  it('puts a long memo in frame by frame, and a newer one takes over from what is shown', async () => {
    const { target, patcher } = setup();
    const paragraphs = Array.from({ length: 2000 }, (_, i) => `paragraph ${i} `.repeat(4));
    const large = patcher.show(renderMemo(paragraphs.join('\n\n')));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    await vi.waitFor(() => expect(target.childNodes.length).toBeGreaterThan(0));
    expect(target.querySelectorAll('p').length).toBeLessThan(2000);
    paragraphs[1999] = 'the last one, edited';
    const newer = renderMemo(paragraphs.join('\n\n'));
    expect(await patcher.show(newer)).toBe(true);
    expect(await large).toBe(false);
    expect(target.innerHTML).toBe(DOMPurify.sanitize(markdownHtml(paragraphs.join('\n\n'))));
  });

  it('clears what it shows and starts afresh', async () => {
    const { target, patcher } = setup();
    await patcher.show(renderMemo('a\n\nb'));
    patcher.clear();
    expect(target.childNodes).toHaveLength(0);
    await patcher.show(renderMemo('a\n\nb'));
    expect(target.innerHTML).toBe('<p>a</p>\n<p>b</p>\n');
  });
});
