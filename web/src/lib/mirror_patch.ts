import { commonEnds } from './common_ends';

// Keeps an element's content equal to what `renderMirrorSlice(source)` parses
// into, while touching as few nodes as possible: assigning the whole HTML, or
// adding and removing mark elements, makes the engine lay the element out
// again. An edit inside a run of text changes only that text node's data.
//
// The content is a list of tokens over the source: a marked character (its
// span) or a run of other characters up to and including a line feed (a text
// node).

const MARK_CLASSES: Record<string, string> = {
  ' ': 'invisible-char space-half',
  '\u3000': 'invisible-char space-full',
  '\t': 'invisible-char tab-char',
};

interface Token {
  start: number;
  end: number;
  mark: boolean;
  node: Node;
}

interface Piece {
  start: number;
  end: number;
  mark: boolean;
}

function isMarked(code: number): boolean {
  return code === 0x20 || code === 0x3000 || code === 0x09;
}

function tokenize(source: string, from: number, to: number, marks: boolean): Piece[] {
  const pieces: Piece[] = [];
  let at = from;
  while (at < to) {
    if (marks && isMarked(source.charCodeAt(at))) {
      pieces.push({ start: at, end: at + 1, mark: true });
      at++;
      continue;
    }
    let end = at;
    while (end < to && !(marks && isMarked(source.charCodeAt(end)))) {
      end++;
      if (source.charCodeAt(end - 1) === 0x0a) break;
    }
    pieces.push({ start: at, end, mark: false });
    at = end;
  }
  return pieces;
}

// What the HTML parser makes of a run of text: line breaks normalised, NUL dropped.
function parsedText(run: string): string {
  return run.includes('\r') || run.includes('\0')
    ? run.replace(/\r\n?/g, '\n').replace(/\0/g, '')
    : run;
}

function setText(node: Text, next: string): void {
  const old = node.data;
  if (old === next) return;
  const { prefix, suffix } = commonEnds(old, next);
  node.replaceData(prefix, old.length - prefix - suffix, next.slice(prefix, next.length - suffix));
}

export class MirrorPatcher {
  private source = '';
  private marks: boolean | null = null;
  private tokens: Token[] = [];

  constructor(private readonly element: HTMLElement) {}

  update(source: string, marks: boolean): void {
    if (marks !== this.marks) {
      this.rebuild(source, marks);
    } else if (source !== this.source) {
      this.patch(source);
    }
  }

  private createNode(source: string, piece: Piece): Node {
    const document = this.element.ownerDocument;
    const run = source.slice(piece.start, piece.end);
    if (!piece.mark) return document.createTextNode(parsedText(run));
    const span = document.createElement('span');
    span.className = MARK_CLASSES[run];
    span.textContent = run;
    return span;
  }

  private rebuild(source: string, marks: boolean): void {
    this.marks = marks;
    this.source = source;
    const fragment = this.element.ownerDocument.createDocumentFragment();
    this.tokens = tokenize(source, 0, source.length, marks).map((piece) => {
      const node = this.createNode(source, piece);
      fragment.append(node);
      return { ...piece, node };
    });
    this.element.replaceChildren(fragment);
  }

  // The token holding the character at `offset` (the last token for the end).
  private tokenAt(offset: number): number {
    let low = 0;
    let high = this.tokens.length - 1;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (this.tokens[middle].end <= offset) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  private patch(next: string): void {
    const old = this.source;
    const { prefix, suffix } = commonEnds(old, next);
    const delta = next.length - old.length;

    // Re-cut from the token holding the last character before the change to the
    // token holding the first one after it, so that runs of text that now join
    // or part are cut again; both ends depend only on unchanged characters.
    const tokens = this.tokens;
    let first = 0;
    let last = -1;
    let from = 0;
    let to = 0;
    if (tokens.length > 0) {
      first = prefix > 0 ? this.tokenAt(prefix - 1) : 0;
      last = this.tokenAt(Math.min(old.length - suffix, old.length - 1));
      from = tokens[first].start;
      to = tokens[last].end;
    }
    const pieces = tokenize(next, from, to + delta, this.marks === true);
    const replaced = tokens.slice(first, last + 1);

    // Keep equal tokens at both ends, reuse nodes of the same kind in between.
    let head = 0;
    while (
      head < replaced.length &&
      head < pieces.length &&
      replaced[head].mark === pieces[head].mark &&
      replaced[head].end === pieces[head].end &&
      old.slice(replaced[head].start, replaced[head].end) ===
        next.slice(pieces[head].start, pieces[head].end)
    ) {
      head++;
    }
    let tail = 0;
    while (
      tail < replaced.length - head &&
      tail < pieces.length - head &&
      replaced[replaced.length - 1 - tail].mark === pieces[pieces.length - 1 - tail].mark &&
      old.slice(
        replaced[replaced.length - 1 - tail].start,
        replaced[replaced.length - 1 - tail].end,
      ) === next.slice(pieces[pieces.length - 1 - tail].start, pieces[pieces.length - 1 - tail].end)
    ) {
      tail++;
    }

    const result: Token[] = [];
    for (let i = 0; i < head; i++) result.push(replaced[i]);
    const oldMiddle = replaced.slice(head, replaced.length - tail);
    const newMiddle = pieces.slice(head, pieces.length - tail);
    const after =
      tail > 0 ? replaced[replaced.length - tail].node : (tokens[last + 1]?.node ?? null);
    for (let i = 0; i < newMiddle.length; i++) {
      const piece = newMiddle[i];
      const reuse = oldMiddle[i];
      const run = next.slice(piece.start, piece.end);
      if (reuse && !reuse.mark && !piece.mark) {
        setText(reuse.node as Text, parsedText(run));
        result.push({ ...piece, node: reuse.node });
      } else if (reuse && reuse.mark && piece.mark && reuse.node.textContent === run) {
        result.push({ ...piece, node: reuse.node });
      } else {
        const node = this.createNode(next, piece);
        if (reuse) this.element.replaceChild(node, reuse.node);
        else this.element.insertBefore(node, after);
        result.push({ ...piece, node });
      }
    }
    for (let i = newMiddle.length; i < oldMiddle.length; i++) {
      this.element.removeChild(oldMiddle[i].node);
    }
    for (let i = replaced.length - tail; i < replaced.length; i++) {
      const token = replaced[i];
      result.push({
        start: token.start + delta,
        end: token.end + delta,
        mark: token.mark,
        node: token.node,
      });
    }

    tokens.splice(first, replaced.length, ...result);
    if (delta !== 0) {
      for (let i = first + result.length; i < tokens.length; i++) {
        tokens[i].start += delta;
        tokens[i].end += delta;
      }
    }
    this.source = next;
  }
}
