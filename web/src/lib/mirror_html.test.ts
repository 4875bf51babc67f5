import { describe, expect, it } from 'vitest';
import { mirrorHtml } from './mirror_html';

const half = '<span class="invisible-char space-half"> </span>';
const full = '<span class="invisible-char space-full">\u3000</span>';
const tab = '<span class="invisible-char tab-char">\t</span>';

describe('mirrorHtml', () => {
  it.each([
    ['x < y & z > w', false, 'x &lt; y &amp; z &gt; w'],
    ['&lt;', false, '&amp;lt;'],
    ['"quoted" \'too\'', false, '"quoted" \'too\''],
    ['', true, ''],
    ['a b', true, `a${half}b`],
    ['a  b', true, `a${half}${half}b`],
    ['\t\u3000', true, `${tab}${full}`],
    ['a\n', false, 'a\n '],
    ['a\n', true, `a\n${half}`],
    ['\n\n', true, `\n\n${half}`],
    ['a\u00a0b\u2003c\r\n d', true, `a\u00a0b\u2003c\r\n${half}d`],
    ['<span class="x"> </span>', true, `&lt;span${half}class="x"&gt;${half}&lt;/span&gt;`],
  ])('%j with marks %s gives %j', (text, marks, html) => {
    expect(mirrorHtml(text, marks)).toBe(html);
  });
});
