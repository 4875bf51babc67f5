import DOMPurify from 'dompurify';
import { matchingEnds } from './common_ends';
import type { RenderedMemo } from './markdown';

// The rendered memo as a list of units, each kept with the nodes it gave once
// sanitised: the memo's blocks where they stand apart, else the top-level
// nodes of its HTML parsed as one document, as the sanitiser would. A new
// rendering sanitises and replaces only the run of units that changed: typing
// in one paragraph of a long memo costs that paragraph. A large change is
// sanitised in slices that leave the keys their turn in between, then put in
// from the top, a part a frame.

interface Unit {
  key: string;
  nodes: Node[];
}

// Work between two turns of the keys, in milliseconds, and HTML sanitised in
// one call: each call of the sanitiser parses a document of its own.
const SLICE_MS = 8;
const BATCH_CHARS = 2048;
// HTML put in the preview in one frame: the engine styles and lays out about
// a block of typography per 0.1 ms, so a long memo goes in frame by frame.
const FRAME_CHARS = 16 * 1024;

function escapeText(text: string): string {
  return text
    .replaceAll('&', '&amp;')
    .replaceAll('\u00a0', '&nbsp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;');
}

// The HTML of one top-level node, as the document's serialisation writes it.
function nodeHtml(node: Node): string {
  if (node instanceof Element) return node.outerHTML;
  if (node.nodeType === Node.TEXT_NODE) return escapeText(node.textContent ?? '');
  if (node.nodeType === Node.COMMENT_NODE) return `<!--${node.textContent ?? ''}-->`;
  return '';
}

// Two nodes that differ at most in what they hold.
function sameShell(a: Node, b: Node): boolean {
  if (a instanceof Element && b instanceof Element) {
    if (a.localName !== b.localName || a.namespaceURI !== b.namespaceURI) return false;
    if (a.attributes.length !== b.attributes.length) return false;
    return Array.from(a.attributes).every(
      (attribute) =>
        b.getAttributeNS(attribute.namespaceURI, attribute.localName) === attribute.value,
    );
  }
  return a.nodeType === b.nodeType && !(a instanceof Element) && !(b instanceof Element);
}

const yieldToInput = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
// Resolves once the next frame, with its style and layout, is done.
const nextFrame = () =>
  new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

export class PreviewPatcher {
  private units: Unit[] = [];
  private generation = 0;
  private readonly parser: DOMParser;

  constructor(
    private readonly target: HTMLElement,
    private readonly sanitize: (html: string) => string = (html) => DOMPurify.sanitize(html),
  ) {
    this.parser = new (target.ownerDocument.defaultView ?? window).DOMParser();
  }

  // Resolves true once the HTML is shown, false if a later call or clear()
  // took its place first.
  async show(memo: RenderedMemo): Promise<boolean> {
    const generation = ++this.generation;
    const keys = 'blocks' in memo ? memo.blocks : this.topLevelNodes(memo.html);
    const old = this.units;
    const { prefix, suffix } = matchingEnds(
      old.length,
      keys.length,
      (i, j) => old[i].key === keys[j],
    );

    const changed = keys.slice(prefix, keys.length - suffix);
    const fresh: Unit[] = [];
    let sliceStart = performance.now();
    for (let at = 0; at < changed.length;) {
      let end = at;
      let size = 0;
      while (end < changed.length && (end === at || size + changed[end].length <= BATCH_CHARS))
        size += changed[end++].length;
      const batch = changed.slice(at, end);
      this.sanitizeBatch(batch).forEach((nodes, i) => fresh.push({ key: batch[i], nodes }));
      at = end;
      if (at < changed.length && performance.now() - sliceStart > SLICE_MS) {
        await yieldToInput();
        if (generation !== this.generation) return false;
        sliceStart = performance.now();
      }
    }
    if (generation !== this.generation) return false;

    const removed = old.slice(prefix, old.length - suffix);
    if (this.morph(removed, fresh)) {
      this.units = [...old.slice(0, prefix), ...fresh, ...old.slice(old.length - suffix)];
      return true;
    }
    const kept = old.slice(old.length - suffix);
    const anchor = kept.find((unit) => unit.nodes.length > 0)?.nodes[0] ?? null;
    for (const unit of removed) for (const node of unit.nodes) node.parentNode?.removeChild(node);
    // What the preview shows and the units stay in step after every frame, so
    // that a later call may take over between two of them.
    this.units = [...old.slice(0, prefix), ...kept];
    for (let at = 0; at < fresh.length;) {
      const fragment = this.target.ownerDocument.createDocumentFragment();
      const from = at;
      let size = 0;
      while (at < fresh.length && (at === from || size + fresh[at].key.length <= FRAME_CHARS)) {
        size += fresh[at].key.length;
        fragment.append(...fresh[at++].nodes);
      }
      this.target.insertBefore(fragment, anchor);
      this.units.splice(prefix + from, 0, ...fresh.slice(from, at));
      if (at < fresh.length) {
        await nextFrame();
        if (generation !== this.generation) return false;
      }
    }
    return true;
  }

  // Where the changed units keep their top-level elements (a paragraph edited
  // within), the elements stay and only their content is replaced: the
  // typography's rules that look at siblings (first, last, the one after a
  // heading) then need not style every block of the memo again.
  private morph(removed: Unit[], fresh: Unit[]): boolean {
    if (removed.length !== fresh.length) return false;
    const pairs: [Node, Node][] = [];
    for (let i = 0; i < removed.length; i++) {
      const [before, after] = [removed[i].nodes, fresh[i].nodes];
      if (before.length !== after.length) return false;
      for (let j = 0; j < before.length; j++) {
        if (!sameShell(before[j], after[j])) return false;
        pairs.push([before[j], after[j]]);
      }
    }
    for (const [before, after] of pairs) {
      if (before instanceof Element) before.replaceChildren(...Array.from(after.childNodes));
      else if (before.textContent !== after.textContent) before.textContent = after.textContent;
    }
    fresh.forEach((unit, i) => (unit.nodes = removed[i].nodes));
    return true;
  }

  private topLevelNodes(html: string): string[] {
    const body = this.parser.parseFromString(html, 'text/html').body;
    const keys = Array.from(body.childNodes, nodeHtml);
    // The parser drops blanks before the body's first node; the sanitiser keeps them.
    const blanks = /^[\r\n\t ]+/.exec(html)?.[0];
    if (blanks) keys.unshift(blanks);
    return keys;
  }

  clear(): void {
    this.generation++;
    this.units = [];
    this.target.replaceChildren();
  }

  // Sanitises the units of a batch in one call, cut apart again at markers
  // that no memo can write, for they carry a number drawn for this call.
  private sanitizeBatch(batch: string[]): Node[][] {
    const mark = `cut-${Math.random().toString(36).slice(2)}`;
    const clean = this.sanitize(batch.join(`<i data-unit="${mark}"></i>`));
    const template = this.target.ownerDocument.createElement('template');
    template.innerHTML = clean;
    const groups: Node[][] = [[]];
    for (const node of Array.from(template.content.childNodes)) {
      if (node instanceof Element && node.getAttribute('data-unit') === mark) groups.push([]);
      else groups[groups.length - 1].push(node);
    }
    if (groups.length === batch.length) return groups;
    // The markers did not come through as they went in: one call a unit.
    return batch.length === 1
      ? [groups.flat()]
      : batch.map((unit) => this.sanitizeBatch([unit])[0]);
  }
}
