import type { RenderedMemo } from './markdown';

export interface RenderRequest {
  id: number;
  text: string;
}

export type RenderReply = { id: number; memo: RenderedMemo } | { id: number; error: string };

// What the preview needs of a Worker, so that tests can stand in for it.
export interface RenderWorker {
  onmessage: ((event: MessageEvent<RenderReply>) => void) | null;
  postMessage(request: RenderRequest): void;
  terminate(): void;
}

export type PreviewContent = RenderedMemo | { unavailable: true };

export interface PreviewRenderOptions {
  startWorker: () => RenderWorker;
  // Given marked's HTML, not yet sanitised, or told that this text cannot be shown.
  show: (content: PreviewContent) => void;
  deadlineMs?: (length: number) => number;
  // Once something is shown, a change renders only after this long without a
  // further change, so that a typist's keys never share their frames with a
  // render's work on the page. 0 renders every change at once.
  pauseMs?: number;
}

// Ordinary Markdown renders at well under 1 ms per 1000 characters; the margin
// covers the worker's start and a slower machine, while the inputs that make
// marked take quadratic time or worse are cut off after a few seconds.
export function renderDeadlineMs(length: number): number {
  return 2000 + length / 500;
}

export function startMarkdownWorker(): RenderWorker {
  return new Worker(new URL('./markdown_worker.ts', import.meta.url), {
    type: 'module',
  }) as RenderWorker;
}

// Renders the newest text in a worker, one render at a time: texts that arrive
// while one runs are skipped but for the newest, which goes next. A render
// past its deadline is abandoned with its worker, and the next change starts a
// fresh one. A result never replaces one of a newer text.
export class PreviewRender {
  private worker: RenderWorker | null = null;
  private newest = { id: 0, text: '' };
  private running: { id: number; timer: ReturnType<typeof setTimeout> } | null = null;
  private shownId = 0;
  private closed = false;
  private pause: ReturnType<typeof setTimeout> | null = null;
  private readonly deadlineMs: (length: number) => number;

  constructor(private readonly options: PreviewRenderOptions) {
    this.deadlineMs = options.deadlineMs ?? renderDeadlineMs;
  }

  update(text: string): void {
    if (this.closed) return;
    this.newest = { id: this.newest.id + 1, text };
    const pauseMs = this.options.pauseMs ?? 0;
    // The first text of the pane is shown at once; later ones wait for a pause.
    if (pauseMs === 0 || (this.shownId === 0 && this.running === null && this.pause === null)) {
      if (this.running === null) this.send();
      return;
    }
    if (this.pause !== null) clearTimeout(this.pause);
    this.pause = setTimeout(() => {
      this.pause = null;
      if (this.running === null) this.send();
    }, pauseMs);
  }

  close(): void {
    this.closed = true;
    if (this.pause !== null) clearTimeout(this.pause);
    this.pause = null;
    if (this.running) clearTimeout(this.running.timer);
    this.running = null;
    this.worker?.terminate();
    this.worker = null;
  }

  private send(): void {
    const { id, text } = this.newest;
    if (this.worker === null) {
      const worker = this.options.startWorker();
      worker.onmessage = (event) => this.receive(event.data);
      this.worker = worker;
    }
    const timer = setTimeout(() => this.abandon(id), this.deadlineMs(text.length));
    this.running = { id, timer };
    this.worker.postMessage({ id, text });
  }

  private receive(reply: RenderReply): void {
    if (this.running?.id !== reply.id) return;
    clearTimeout(this.running.timer);
    this.running = null;
    this.present(reply.id, 'memo' in reply ? reply.memo : { unavailable: true });
    this.sendNewer(reply.id);
  }

  private abandon(id: number): void {
    if (this.running?.id !== id) return;
    this.running = null;
    this.worker?.terminate();
    this.worker = null;
    this.present(id, { unavailable: true });
    this.sendNewer(id);
  }

  // A change made while a render ran renders next: at once, or when its pause ends.
  private sendNewer(doneId: number): void {
    if (!this.closed && this.pause === null && this.newest.id > doneId) this.send();
  }

  private present(id: number, content: PreviewContent): void {
    if (this.closed || id <= this.shownId) return;
    this.shownId = id;
    this.options.show(content);
  }
}
