// The mirror layer beneath the editor draws the text as HTML, with a mark on
// each space, ideographic space and tab while the marks are on.

const MARK_SPANS: Record<string, string> = {
  ' ': '<span class="invisible-char space-half"> </span>',
  '\u3000': '<span class="invisible-char space-full">\u3000</span>',
  '\t': '<span class="invisible-char tab-char">\t</span>',
};

const MARKED = /[ \u3000\t]/g;

// The text the mirror draws: a final line feed gets a space so the last line has height.
export function mirrorSource(text: string): string {
  return text.endsWith('\n') ? text + ' ' : text;
}

// Each character maps to its own piece of HTML, so a slice of the source renders
// on its own; the mirror patches only the lines that change.
export function renderMirrorSlice(source: string, marks: boolean): string {
  const escaped = source.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
  return marks ? escaped.replace(MARKED, (c) => MARK_SPANS[c]) : escaped;
}

export function mirrorHtml(text: string, marks: boolean): string {
  return renderMirrorSlice(mirrorSource(text), marks);
}
