import { describe, expect, it } from 'vitest';
import { markImage } from './mark_images';

// The SVG inside a url("data:image/svg+xml,...").
const svgOf = (url: string) =>
  decodeURIComponent(url.slice('url("data:image/svg+xml,'.length, -'")'.length));

describe('markImage', () => {
  it('draws the glyph centred, in the colour, opacity and font given', () => {
    const look = {
      color: 'rgb(156, 163, 175)',
      opacity: '0.3',
      fontFamily: 'monospace',
      fontSize: '16px',
    };
    expect(svgOf(markImage('·', look))).toBe(
      '<svg xmlns="http://www.w3.org/2000/svg"><text x="50%" y="50%" dominant-baseline="central" ' +
        'text-anchor="middle" fill="rgb(156, 163, 175)" fill-opacity="0.3" font-family="monospace" ' +
        'font-size="16px">·</text></svg>',
    );
  });

  it('keeps quotes and markup of a font name inside its attribute and the url', () => {
    const url = markImage('□', {
      color: 'red',
      opacity: '1',
      fontFamily: '"MS Gothic", a&b<c>',
      fontSize: '20px',
    });
    expect(url.slice('url("'.length, -'")'.length)).not.toMatch(/["\\\s]/);
    expect(svgOf(url)).toContain('font-family="&quot;MS Gothic&quot;, a&amp;b&lt;c>"');
  });
});
