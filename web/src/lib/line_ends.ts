// The editor shows and edits line feeds only; a memo whose breaks are all CRLF
// (written on Windows) is stored with CRLF again.

export type LineEnds = 'lf' | 'crlf';

export function lineEndsOf(stored: string): LineEnds {
  const breaks = stored.match(/\r\n|\r|\n/g);
  return breaks !== null && breaks.every((end) => end === '\r\n') ? 'crlf' : 'lf';
}

// What a textarea makes of the text: every CRLF and lone CR a line feed.
export function shownText(stored: string): string {
  return stored.replace(/\r\n?/g, '\n');
}

export function storedText(shown: string, ends: LineEnds): string {
  return ends === 'crlf' ? shown.replace(/\n/g, '\r\n') : shown;
}
