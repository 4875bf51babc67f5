import { mirrorSource, renderMirrorSlice } from './mirror_html';
import { commonEnds, matchingEnds } from './common_ends';
import { MirrorPatcher } from './mirror_patch';

// Keeps the mirror layer's content equal to `mirrorHtml(text)`, cut into one
// block element per line (each holding its line feed), about GROUP_SIZE blocks
// to a group element. An edit touches only the blocks of the lines it changes,
// so the engine lays out one line per key instead of the whole memo, and the
// group elements keep the number of siblings it walks small. Joined in order,
// the blocks' HTML is exactly `mirrorHtml(text)`.
//
// The marks are drawn only in the groups in and around the view (the class
// DRAWN_CLASS on the group): the engine's work for a tab's positioned arrow on
// every key, and for a space's image when the images are made, grows with the
// number of marks drawn.

const GROUP_SIZE = 32;
// Past this many new lines in one edit (a memo opened, a large paste), building
// the whole mirror at once is quicker than patching.
const REBUILD_LINES = 2048;
export const DRAWN_CLASS = 'marks-drawn';

interface Block {
  start: number;
  end: number;
  element: HTMLElement;
  // Made on the block's first edit: building token state for every line up
  // front would cost more than opening the memo itself.
  patcher: MirrorPatcher | null;
}

interface Line {
  start: number;
  end: number;
}

// The lines of source[from, to), each up to and including its line feed.
function cutLines(source: string, from: number, to: number): Line[] {
  const lines: Line[] = [];
  let start = from;
  while (start < to) {
    const feed = source.indexOf('\n', start);
    const end = feed === -1 || feed >= to ? to : feed + 1;
    lines.push({ start, end });
    start = end;
  }
  return lines;
}

export class MirrorBlocks {
  private source = '';
  private marks: boolean | null = null;
  private blocks: Block[] = [];
  private drawn = new Set<Element>();
  private drawPending = false;

  constructor(private readonly element: HTMLElement) {}

  update(text: string, marks: boolean): void {
    const source = mirrorSource(text);
    if (marks !== this.marks) this.rebuild(source, marks);
    else if (source !== this.source) this.patch(source);
    else return;
    this.drawMarksSoon();
  }

  // Draws the marks of the groups within one view's height of the view and no
  // others. Runs on every scroll, before the frame is painted.
  drawMarksInView(): void {
    const element = this.element;
    const groups = element.children;
    const wanted = new Set<Element>();
    if (this.marks && groups.length > 0) {
      const top = element.scrollTop - element.clientHeight;
      const bottom = element.scrollTop + 2 * element.clientHeight;
      // The first group that ends below the top.
      let low = 0;
      let high = groups.length - 1;
      while (low < high) {
        const middle = (low + high) >> 1;
        const group = groups[middle] as HTMLElement;
        if (group.offsetTop + group.offsetHeight <= top) low = middle + 1;
        else high = middle;
      }
      for (let i = low; i < groups.length; i++) {
        const group = groups[i] as HTMLElement;
        if (group.offsetTop >= bottom) break;
        wanted.add(group);
      }
    }
    for (const group of this.drawn) if (!wanted.has(group)) group.classList.remove(DRAWN_CLASS);
    for (const group of wanted) if (!this.drawn.has(group)) group.classList.add(DRAWN_CLASS);
    this.drawn = wanted;
  }

  // After a change of the content or of its layout (font, width), once per frame.
  drawMarksSoon(): void {
    if (this.drawPending) return;
    this.drawPending = true;
    requestAnimationFrame(() => {
      this.drawPending = false;
      this.drawMarksInView();
    });
  }

  private rebuild(source: string, marks: boolean): void {
    this.source = source;
    this.marks = marks;
    const lines = cutLines(source, 0, source.length);
    const html: string[] = [];
    for (let i = 0; i < lines.length; i++) {
      if (i % GROUP_SIZE === 0) html.push(i === 0 ? '<div>' : '</div><div>');
      html.push(
        '<div>',
        renderMirrorSlice(source.slice(lines[i].start, lines[i].end), marks),
        '</div>',
      );
    }
    if (lines.length > 0) html.push('</div>');
    this.element.innerHTML = html.join('');
    this.drawn.clear();
    const blocks: Block[] = [];
    for (const group of this.element.children) {
      for (const element of group.children) {
        const line = lines[blocks.length];
        blocks.push({
          start: line.start,
          end: line.end,
          element: element as HTMLElement,
          patcher: null,
        });
      }
    }
    this.blocks = blocks;
  }

  // The block holding the character at `offset` (the last block for the end).
  private blockAt(offset: number): number {
    let low = 0;
    let high = this.blocks.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.blocks[middle].start <= offset) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  private patch(next: string): void {
    const old = this.source;
    const blocks = this.blocks;
    const { prefix, suffix } = commonEnds(old, next);
    if (blocks.length === 0 || next.length === 0) {
      this.rebuild(next, this.marks === true);
      return;
    }
    const delta = next.length - old.length;

    // From the start of the line of the first changed character to the end of
    // the line of the first unchanged one after the change: both ends are line
    // starts in the old text and the new alike (a deleted line feed joins its
    // line to the next, which is then part of the range).
    const first = this.blockAt(prefix);
    const last = this.blockAt(old.length - suffix);
    const from = blocks[first].start;
    const to = blocks[last].end;
    const lines = cutLines(next, from, to + delta);
    if (lines.length > REBUILD_LINES) {
      this.rebuild(next, this.marks === true);
      return;
    }
    const replaced = blocks.slice(first, last + 1);
    const same = (block: Block, line: Line) =>
      block.end - block.start === line.end - line.start &&
      old.slice(block.start, block.end) === next.slice(line.start, line.end);

    // Lines equal at both ends keep their blocks; the others are patched pair
    // by pair, and the surplus of either side is added or removed.
    const { prefix: head, suffix: tail } = matchingEnds(replaced.length, lines.length, (i, j) =>
      same(replaced[i], lines[j]),
    );

    const result: Block[] = replaced.slice(0, head);
    const oldMiddle = replaced.slice(head, replaced.length - tail);
    const newMiddle = lines.slice(head, lines.length - tail);
    const marks = this.marks === true;
    let previous: HTMLElement | null =
      head > 0 ? replaced[head - 1].element : (blocks[first - 1]?.element ?? null);
    const following: HTMLElement | null =
      tail > 0 ? replaced[replaced.length - tail].element : (blocks[last + 1]?.element ?? null);
    const touched = new Set<HTMLElement>();
    for (let i = 0; i < newMiddle.length; i++) {
      const line = newMiddle[i];
      const lineSource = next.slice(line.start, line.end);
      let block = oldMiddle[i];
      if (block) {
        block = { ...line, element: block.element, patcher: block.patcher };
      } else {
        const element = this.element.ownerDocument.createElement('div');
        this.insertBlock(element, previous, following);
        touched.add(element.parentElement as HTMLElement);
        block = { ...line, element, patcher: null };
      }
      block.patcher ??= new MirrorPatcher(block.element);
      block.patcher.update(lineSource, marks);
      result.push(block);
      previous = block.element;
    }
    for (let i = newMiddle.length; i < oldMiddle.length; i++) {
      const group = oldMiddle[i].element.parentElement as HTMLElement;
      oldMiddle[i].element.remove();
      if (group.firstElementChild === null) group.remove();
    }
    for (let i = replaced.length - tail; i < replaced.length; i++) {
      const block = replaced[i];
      result.push({ ...block, start: block.start + delta, end: block.end + delta });
    }

    blocks.splice(first, replaced.length, ...result);
    if (delta !== 0) {
      for (let i = first + result.length; i < blocks.length; i++) {
        blocks[i].start += delta;
        blocks[i].end += delta;
      }
    }
    for (const group of touched) this.splitGroup(group);
    this.source = next;
  }

  // A new block goes after the block before it, in that block's group, or at
  // the start of the following block's group when it is the first.
  private insertBlock(
    element: HTMLElement,
    previous: HTMLElement | null,
    following: HTMLElement | null,
  ): void {
    if (previous) previous.after(element);
    else if (following) following.before(element);
    else {
      const group = this.element.ownerDocument.createElement('div');
      group.append(element);
      this.element.prepend(group);
    }
  }

  // A group grown past twice its size is cut into groups of GROUP_SIZE.
  private splitGroup(group: HTMLElement): void {
    if (group.parentNode !== this.element || group.childElementCount <= 2 * GROUP_SIZE) return;
    const rest = Array.from(group.children).slice(GROUP_SIZE);
    let at = group;
    for (let i = 0; i < rest.length; i += GROUP_SIZE) {
      const next = this.element.ownerDocument.createElement('div');
      next.append(...rest.slice(i, i + GROUP_SIZE));
      at.after(next);
      at = next;
    }
  }
}
