// Renders memo text to HTML off the page's main thread, one request at a time.
import { renderMemo } from './markdown';
import type { RenderReply, RenderRequest } from './preview_render';

self.onmessage = (event: MessageEvent<RenderRequest>) => {
  const { id, text } = event.data;
  let reply: RenderReply;
  try {
    reply = { id, memo: renderMemo(text) };
  } catch (error) {
    reply = { id, error: String(error) };
  }
  self.postMessage(reply);
};
