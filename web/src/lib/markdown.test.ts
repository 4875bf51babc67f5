// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { renderMarkdown } from './markdown';

describe('renderMarkdown', () => {
  it('drops scripts and event handlers', () => {
    const html = renderMarkdown(
      'hi\n\n<script>window.ran = 1</script>\n\n<img src="x" onerror="alert(1)">',
    );
    expect(html).not.toContain('<script');
    expect(html).not.toContain('onerror');
    expect(html).toContain('<img src="x">');
  });

  it('renders GitHub tables and strikethrough, and keeps single line feeds in a paragraph', () => {
    const html = renderMarkdown('| a | b |\n| --- | --- |\n| 1 | 2 |\n\n~~gone~~ one\ntwo');
    expect(html).toContain('<table>');
    expect(html).toContain('<del>gone</del>');
    expect(html).toContain('one\ntwo');
    expect(html).not.toContain('<br>');
  });

  it('keeps the underline element', () => {
    expect(renderMarkdown('<u>x</u>')).toContain('<u>x</u>');
  });
});
