// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { markdownHtml } from './markdown';
import {
  PreviewRender,
  type PreviewContent,
  type RenderReply,
  type RenderRequest,
  type RenderWorker,
} from './preview_render';

// Stands in for the render worker: keeps the requests, answers when told to.
class FakeWorker implements RenderWorker {
  onmessage: ((event: MessageEvent<RenderReply>) => void) | null = null;
  requests: RenderRequest[] = [];
  terminated = false;
  postMessage(request: RenderRequest) {
    this.requests.push(request);
  }
  terminate() {
    this.terminated = true;
  }
  // Answers a request with what the real worker would make of its text.
  answer(index = this.requests.length - 1) {
    const { id, text } = this.requests[index];
    this.onmessage?.({ data: { id, memo: { html: markdownHtml(text) } } } as MessageEvent);
  }
}

function setup(deadline = 1000, pauseMs = 0) {
  const workers: FakeWorker[] = [];
  const shown: PreviewContent[] = [];
  const render = new PreviewRender({
    startWorker: () => {
      const worker = new FakeWorker();
      workers.push(worker);
      return worker;
    },
    show: (content) => shown.push(content),
    deadlineMs: () => deadline,
    pauseMs,
  });
  return { render, workers, shown };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('preview rendering', () => {
  it('hands the HTML of the newest text to the pane', () => {
    const { render, workers, shown } = setup();
    render.update('# T');
    workers[0].answer();
    expect(shown).toEqual([{ html: '<h1>T</h1>\n' }]);
  });

  it('renders one text at a time and then only the newest of those typed meanwhile', () => {
    const { render, workers, shown } = setup();
    render.update('a');
    render.update('ab');
    render.update('abc');
    const worker = workers[0];
    expect(worker.requests.map((r) => r.text)).toEqual(['a']);
    worker.answer(0);
    expect(worker.requests.map((r) => r.text)).toEqual(['a', 'abc']);
    worker.answer(1);
    expect(shown).toEqual([{ html: '<p>a</p>\n' }, { html: '<p>abc</p>\n' }]);
    expect(workers).toHaveLength(1);
  });

  it('never shows an answer to a text older than one already shown', () => {
    const { render, workers, shown } = setup();
    render.update('old');
    workers[0].answer(0);
    render.update('new');
    workers[0].answer(1);
    // A late or repeated answer of the first request.
    workers[0].answer(0);
    expect(shown.map((c) => (c as { html: string }).html)).toEqual([
      '<p>old</p>\n',
      '<p>new</p>\n',
    ]);
  });

  it('abandons a render past its deadline, says so, and renders again on the next change', () => {
    const { render, workers, shown } = setup(1000);
    render.update('slow');
    vi.advanceTimersByTime(999);
    expect(shown).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(workers[0].terminated).toBe(true);
    expect(shown).toEqual([{ unavailable: true }]);
    // The abandoned worker's answer, if it still came, is not shown.
    workers[0].answer(0);
    expect(shown).toHaveLength(1);
    render.update('fast');
    expect(workers).toHaveLength(2);
    workers[1].answer(0);
    expect(shown).toEqual([{ unavailable: true }, { html: '<p>fast</p>\n' }]);
  });

  it('renders a change made during an abandoned render once the deadline has passed', () => {
    const { render, workers, shown } = setup(1000);
    render.update('slow');
    render.update('slow, then fixed');
    vi.advanceTimersByTime(1000);
    expect(shown).toEqual([{ unavailable: true }]);
    expect(workers[1].requests.map((r) => r.text)).toEqual(['slow, then fixed']);
    workers[1].answer(0);
    expect(shown[1]).toEqual({ html: '<p>slow, then fixed</p>\n' });
  });

  it('takes an error of the worker for a text it cannot show', () => {
    const { render, workers, shown } = setup();
    render.update('x');
    workers[0].onmessage?.({ data: { id: 1, error: 'RangeError' } } as MessageEvent);
    expect(shown).toEqual([{ unavailable: true }]);
  });

  it('shows the first text at once and later ones after a pause in the changes', () => {
    const { render, workers, shown } = setup(1000, 250);
    render.update('a');
    workers[0].answer(0);
    for (const text of ['ab', 'abc', 'abcd']) {
      render.update(text);
      vi.advanceTimersByTime(200);
    }
    expect(workers[0].requests).toHaveLength(1);
    vi.advanceTimersByTime(50);
    expect(workers[0].requests.map((r) => r.text)).toEqual(['a', 'abcd']);
    // A change while that render runs waits for its own pause, then goes next.
    render.update('abcde');
    workers[0].answer(1);
    expect(workers[0].requests).toHaveLength(2);
    vi.advanceTimersByTime(250);
    workers[0].answer(2);
    expect(shown.map((c) => (c as { html: string }).html)).toEqual([
      '<p>a</p>\n',
      '<p>abcd</p>\n',
      '<p>abcde</p>\n',
    ]);
  });

  it('stops its worker and shows nothing more once closed', () => {
    const { render, workers, shown } = setup();
    render.update('x');
    render.close();
    expect(workers[0].terminated).toBe(true);
    workers[0].answer(0);
    vi.advanceTimersByTime(5000);
    render.update('y');
    expect(shown).toEqual([]);
    expect(workers).toHaveLength(1);
  });
});
