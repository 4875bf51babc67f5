#pragma once

#include <string_view>

namespace mirvane::shell {

// window.mirvane.invoke(command, args): a Promise of the JSON answer, rejected
// with the error value. A call goes out as a "mirvane-call" event on the
// document, [id, message]; the window relays it to the backend from a script
// world of its own, which only the main frame has, and sends the answer back
// as a "mirvane-answer" event, [id, answer]. Answers are "1" or "0" followed
// by JSON text, so that key order survives. Raw bytes travel as Base64 text.
inline constexpr std::string_view kBridgeScript = R"js((() => {
  const base64 = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
  // Only text can be sent: functions, symbols and big integers are refused
  // rather than dropped, and a call that cannot be sent rejects at once.
  const sendable = (key, value) => {
    if (['function', 'symbol', 'bigint'].includes(typeof value)) throw new TypeError(`they hold a ${typeof value}`);
    return value;
  };
  const pending = new Map();
  let lastId = 0;
  document.addEventListener('mirvane-answer', (event) => {
    let id, answer;
    try {
      [id, answer] = JSON.parse(event.detail);
    } catch {
      return;
    }
    const call = pending.get(id);
    if (!call || typeof answer !== 'string') return;
    pending.delete(id);
    try {
      const value = JSON.parse(answer.slice(1));
      if (answer[0] === '1') call.resolve(value);
      else call.reject(value);
    } catch (error) {
      call.reject(error);
    }
  });
  async function invoke(cmd, args = {}) {
    if (typeof cmd !== 'string') throw 'a command call must name its command';
    let message;
    if (args instanceof ArrayBuffer) {
      message = { cmd, bytes: base64(new Uint8Array(args)) };
    } else if (ArrayBuffer.isView(args)) {
      message = { cmd, bytes: base64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength)) };
    } else {
      try {
        message = { cmd, args: JSON.stringify(args === undefined ? {} : args, sendable) };
      } catch (error) {
        throw `the arguments of ${cmd} cannot be sent: ${error instanceof Error ? error.message : error}`;
      }
    }
    const id = ++lastId;
    const answered = new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
    document.dispatchEvent(new CustomEvent('mirvane-call', { detail: JSON.stringify([id, message]) }));
    return answered;
  }
  Object.defineProperty(window, 'mirvane', { value: Object.freeze({ invoke }), enumerable: true });
})();
)js";

// Native boxes for alert and confirm; confirm answers asynchronously with a
// Promise<boolean>, asked through "message" with OK and Cancel buttons.
inline constexpr std::string_view kDialogScript = R"js((() => {
  const text = (message) => (message === undefined ? '' : String(message));
  window.alert = (message) => {
    window.mirvane.invoke('plugin:dialog|message', { message: text(message) }).catch(console.error);
  };
  window.confirm = (message) =>
    window.mirvane.invoke('plugin:dialog|message', { message: text(message), buttons: 'OkCancel' })
      .then((answer) => answer === true);
})();
)js";

// Link clicks that would open a new window, or with Ctrl or Shift held, go to
// the desktop's default handler for the web, mail and telephone schemes.
inline constexpr std::string_view kOpenerScript = R"js((() => {
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
    if (!link || !link.href) return;
    if (!(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try { url = new URL(link.href); } catch { return; }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    window.mirvane.invoke('plugin:opener|open_url', { url: url.href }).catch(console.error);
  });
})();
)js";

}  // namespace mirvane::shell
