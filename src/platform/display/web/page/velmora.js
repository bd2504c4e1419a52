// The page of a Velmora panel served to a browser: the panel's windows
// drawn from the pictures the server sends, and this page's mouse and
// keyboard sent back as the panel's input.
'use strict';
(() => {
  const desk = document.getElementById('desk');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const download = document.getElementById('download');
  const base = location.pathname.replace(/[^/]*$/, '');
  const windows = new Map();  // window number -> {canvas, ctx}
  // What tests and users can look at.
  const state = window.velmora = {
    frames: 0, drawnAt: 0, pending: 0, rights: null, closed: null, clipboard: null, open: false,
    focused: false, connects: 0, gone: false, scale: 1,
    // The pixels of the control's window, as drawn.
    controlCanvas: () => { for (const w of windows.values()) if (w.control) return w.canvas; return null; },
  };

  // The socket, opened again after it dropped: with backoff while the
  // server is there and still knows this page's token; the page says so
  // plainly once the panel has gone (a restarted process has new tokens).
  const kFirstRetryMs = 500, kLongestRetryMs = 30000;
  let ws = null, retries = 0;
  // Messages take effect in the order they came, pictures decoded meanwhile.
  let chain = Promise.resolve();
  const later = (step) => { state.pending++; chain = chain.then(step).catch(() => {}).finally(() => { state.pending--; }); };

  function connect() {
    ws = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host +
                       base + 'socket');
    ws.binaryType = 'arraybuffer';
    ws.onopen = () => {
      retries = 0;
      state.open = true;
      state.connects++;
      bar.className = '';
      status.textContent = 'Connected';
      sentFocus = false;
      focusChanged();
    };
    ws.onclose = (ev) => dropped(ev.code, ev.reason);
    ws.onmessage = received;
  }

  function dropped(code, reason) {
    state.open = false;
    state.closed = {code, reason};
    bar.className = 'closed';
    // The server closed the panel or stopped serving it: nothing to come back to.
    if (code === 1001) return gone(reason);
    const delay = Math.min(kLongestRetryMs, kFirstRetryMs * 2 ** Math.min(retries, 10));
    retries++;
    status.textContent = 'Disconnected' + (reason ? ': ' + reason : '') + ' (' + code +
                         '); connecting again in ' + Math.ceil(delay / 1000) + ' s';
    setTimeout(retry, delay);
  }

  // The page's own address tells whether the panel is still served: its
  // token is unknown (403) once the panel or its process has gone.
  function retry() {
    status.textContent = 'Connecting again';
    fetch(location.pathname, {cache: 'no-store', credentials: 'same-origin', redirect: 'error'})
        .then((res) => {
          if (res.status === 403 || res.status === 404) gone('');
          else connect();
        }, () => dropped(1006, 'the server cannot be reached'));
  }

  function gone(reason) {
    state.gone = true;
    status.textContent = 'The panel has gone' + (reason ? ' (' + reason + ')' : '') +
                         ': it was closed, or its program ended or stopped serving it. ' +
                         'A new address is needed.';
  }

  function received(ev) {
    if (typeof ev.data === 'string') {
      const m = JSON.parse(ev.data);
      later(() => text(m));
      return;
    }
    const view = new DataView(ev.data);
    const kind = view.getUint8(0);
    const png = new Blob([new Uint8Array(ev.data, 16)], {type: 'image/png'});
    // 1: a window's pixels; 3: what changed, drawn over (transparent elsewhere).
    if (kind === 1 || kind === 3) {
      const n = view.getUint32(4, true), x = view.getInt32(8, true), y = view.getInt32(12, true);
      const decoded = createImageBitmap(png, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      later(() => decoded.then((bitmap) => {
        const w = windows.get(n);
        if (w) {
          if (kind === 1) w.ctx.clearRect(x, y, bitmap.width, bitmap.height);
          w.ctx.drawImage(bitmap, x, y);
        }
        bitmap.close();
        state.frames++;
        state.drawnAt = Date.now();
      }));
    } else if (kind === 2) {
      later(() => copied(png, 'velmora-copy.png', () => navigator.clipboard.write([new ClipboardItem({'image/png': png})])));
    }
  }

  function text(m) {
    if (m.t === 'windows') {
      state.rights = m.rights;
      const seen = new Set();
      m.list.forEach((item, z) => {
        seen.add(item.n);
        let w = windows.get(item.n);
        if (!w) {
          const canvas = document.createElement('canvas');
          w = {canvas, ctx: canvas.getContext('2d')};
          windows.set(item.n, w);
          desk.appendChild(canvas);
        }
        w.control = item.control;
        if (w.canvas.width !== item.w || w.canvas.height !== item.h) {
          w.canvas.width = item.w;
          w.canvas.height = item.h;
        }
        w.place = {x: item.x, y: item.y, w: item.w, h: item.h};
        w.canvas.style.zIndex = String(z);
      });
      for (const [n, w] of windows) {
        if (!seen.has(n)) { w.canvas.remove(); windows.delete(n); }
      }
      layout();
      status.textContent = m.rights === 'operate' ? 'Connected' : 'Connected, view only';
    } else if (m.t === 'clipboard') {
      const blob = new Blob([m.text], {type: 'text/plain'});
      state.clipboard = m.text;
      return copied(blob, 'velmora-copy.txt', () => navigator.clipboard.writeText(m.text));
    }
  }

  // A copy the panel made: to the browser's clipboard where the browser
  // allows it, and always as a download.
  function copied(blob, name, write) {
    if (download.href) URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(blob);
    download.download = name;
    download.hidden = false;
    if (blob.type === 'image/png') state.clipboard = {picture: blob.size};
    return Promise.resolve().then(write).then(() => { status.textContent = 'Copied to the clipboard'; },
                                              () => { status.textContent = 'Copy ready to download'; });
  }

  // ---- Input: 16-byte records, or a text message (see web_input.h) ----
  function record(kind, argument, x, y, value) {
    if (!ws || ws.readyState !== WebSocket.OPEN) return;
    const b = new ArrayBuffer(16), v = new DataView(b);
    v.setUint8(0, kind); v.setUint8(1, argument);
    v.setInt32(4, x, true); v.setInt32(8, y, true); v.setInt32(12, value, true);
    ws.send(b);
  }
  const encoder = new TextEncoder();
  function typed(s) {
    if (!ws || ws.readyState !== WebSocket.OPEN || !s) return;
    // Pieces of at most 256 bytes, split between characters.
    let piece = '';
    for (const ch of s) {
      if (encoder.encode(piece + ch).length > 256) { send(piece); piece = ''; }
      piece += ch;
    }
    send(piece);
    function send(p) {
      const bytes = encoder.encode(p), b = new Uint8Array(bytes.length + 1);
      b[0] = 6; b.set(bytes, 1);
      ws.send(b.buffer);
    }
  }
  // The page holds the panel's keyboard while its window and the panel in
  // it are focused; the server hears of each change.
  let windowFocused = document.hasFocus(), deskFocused = false, sentFocus = false;
  function focusChanged() {
    // The window's own word as well: a page loaded before its window took
    // the focus hears no focus event for it.
    const now = (windowFocused || document.hasFocus()) && deskFocused;
    if (now === sentFocus || !ws || ws.readyState !== WebSocket.OPEN) return;
    sentFocus = now;
    state.focused = now;
    record(7, now ? 1 : 0, 0, 0, 0);
  }
  window.addEventListener('focus', () => { windowFocused = true; focusChanged(); });
  window.addEventListener('blur', () => { windowFocused = false; focusChanged(); });
  desk.addEventListener('focus', () => { deskFocused = true; focusChanged(); });
  desk.addEventListener('blur', () => { deskFocused = false; focusChanged(); });

  state.type = typed;
  state.record = record;

  // ---- Scale: the whole panel in the page ----
  // The panel is fitted to the page (width and height), never above 1:1 in
  // CSS pixels unless the address asks for it (?zoom=fit). A panel pixel is
  // a whole number of device pixels (crisp, at device pixel ratios 2 and 3
  // too) unless that would waste more than a quarter of the room; then the
  // browser smooths it. Pointer positions map back through the scale.
  const zoomAsked = new URLSearchParams(location.search).get('zoom') === 'fit';
  let scale = 1;
  function layout() {
    let control = null;
    for (const w of windows.values()) if (w.control) control = w;
    if (!control) return;
    const dpr = window.devicePixelRatio || 1;
    const margin = 8;
    const roomW = document.documentElement.clientWidth - 2 * margin;
    const roomH = window.innerHeight - bar.offsetHeight - 2 * margin;
    let devicePerPixel = Math.max(0.05, Math.min(roomW / control.place.w, roomH / control.place.h) * dpr);
    if (!zoomAsked) devicePerPixel = Math.min(devicePerPixel, dpr);
    // Whole device pixels where that keeps most of the room: crisp.
    if (Math.floor(devicePerPixel) >= 0.75 * devicePerPixel) devicePerPixel = Math.floor(devicePerPixel);
    scale = devicePerPixel / dpr;
    state.scale = scale;
    desk.style.width = control.place.w * scale + 'px';
    desk.style.height = control.place.h * scale + 'px';
    for (const w of windows.values()) {
      const p = w.place;
      w.canvas.style.left = p.x * scale + 'px';
      w.canvas.style.top = p.y * scale + 'px';
      w.canvas.style.width = p.w * scale + 'px';
      w.canvas.style.height = p.h * scale + 'px';
    }
  }
  window.addEventListener('resize', layout);

  function at(ev) {
    const r = desk.getBoundingClientRect();
    return [Math.floor((ev.clientX - r.left) / scale), Math.floor((ev.clientY - r.top) / scale)];
  }
  desk.addEventListener('pointermove', (ev) => { const [x, y] = at(ev); record(1, 0, x, y, 0); });
  desk.addEventListener('pointerdown', (ev) => {
    if (ev.button !== 0 && ev.button !== 2) return;
    desk.setPointerCapture(ev.pointerId);
    desk.focus();
    const [x, y] = at(ev);
    record(1, 0, x, y, 0);
    record(2, ev.button, x, y, 0);
    ev.preventDefault();
  });
  desk.addEventListener('pointerup', (ev) => {
    if (ev.button !== 0 && ev.button !== 2) return;
    const [x, y] = at(ev);
    record(3, ev.button, x, y, 0);
  });
  desk.addEventListener('contextmenu', (ev) => ev.preventDefault());
  desk.addEventListener('wheel', (ev) => {
    ev.preventDefault();
    if (!ev.deltaY) return;
    const [x, y] = at(ev);
    record(4, 0, x, y, ev.deltaY < 0 ? 120 : -120);
  }, {passive: false});

  // Keys that act; every other key reaches the panel as the text it types.
  const actingKeys = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0D, Shift: 0x10, Control: 0x11, Escape: 0x1B,
    PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
    ArrowRight: 0x27, ArrowDown: 0x28, Delete: 0x2E,
  };
  desk.addEventListener('keydown', (ev) => {
    const vk = actingKeys[ev.key];
    if (vk) { record(5, 1, 0, 0, vk); ev.preventDefault(); return; }
    if (ev.key.length > 2 || ev.altKey || ev.metaKey) return;
    if (ev.ctrlKey) {
      const c = ev.key.toUpperCase();
      // Ctrl+V is the browser's own paste: its paste event (below) types the text.
      if (c === 'V' && !ev.shiftKey) return;
      if (c.length === 1 && c >= 'A' && c <= 'Z') typed(String.fromCharCode(c.charCodeAt(0) - 64));
      else return;
    } else {
      typed(ev.key);
    }
    ev.preventDefault();
  });
  desk.addEventListener('keyup', (ev) => {
    const vk = actingKeys[ev.key];
    if (vk) { record(5, 0, 0, 0, vk); ev.preventDefault(); }
  });
  desk.addEventListener('paste', (ev) => {
    ev.preventDefault();
    typed(ev.clipboardData.getData('text/plain').replace(/\r?\n/g, '\r'));
  });
  desk.focus();
  connect();
})();
