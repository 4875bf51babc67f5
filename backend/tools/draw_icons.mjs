// Draws the application icons into backend/icons/: a memo sheet with a folded
// corner and three text lines on a rounded teal square. Run once:
//   node backend/tools/draw_icons.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

const out = join(dirname(fileURLToPath(import.meta.url)), '..', 'icons');

// Colour of the point (x, y) in a unit square, as [r, g, b, a].
function paint(x, y) {
  const inRounded = (x0, y0, x1, y1, r) => {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const cx = Math.min(Math.max(x, x0 + r), x1 - r);
    const cy = Math.min(Math.max(y, y0 + r), y1 - r);
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
  };
  if (!inRounded(0.04, 0.04, 0.96, 0.96, 0.2)) return [0, 0, 0, 0];
  const sheet = x >= 0.24 && x <= 0.76 && y >= 0.18 && y <= 0.82;
  const fold = x > 0.62 && y < 0.32 && (x - 0.62) > (y - 0.18);
  if (sheet && fold) return [0x0f, 0x76, 0x6e, 255];
  if (sheet && x > 0.62 && y < 0.32) return [0xcc, 0xe7, 0xe3, 255];
  if (sheet) {
    for (const [ly, lx] of [[0.42, 0.66], [0.54, 0.66], [0.66, 0.54]])
      if (y >= ly && y <= ly + 0.045 && x >= 0.33 && x <= lx) return [0x0f, 0x76, 0x6e, 255];
    return [0xfa, 0xfa, 0xf7, 255];
  }
  const t = y;
  return [Math.round(0x14 + t * 0x10), Math.round(0xb8 - t * 0x30), Math.round(0xa6 - t * 0x20), 255];
}

function render(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let py = 0; py < size; py++)
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < n; sy++)
        for (let sx = 0; sx < n; sx++) {
          const c = paint((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size);
          sum[0] += c[0] * c[3]; sum[1] += c[1] * c[3]; sum[2] += c[2] * c[3]; sum[3] += c[3];
        }
      const o = (py * size + px) * 4;
      const a = sum[3] / (n * n);
      rgba[o + 3] = Math.round(a);
      for (let k = 0; k < 3; k++) rgba[o + k] = sum[3] ? Math.round(sum[k] / sum[3]) : 0;
    }
  return rgba;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function png(size) {
  const rgba = render(size);
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

function ico(sizes) {
  const images = sizes.map(png);
  const head = Buffer.alloc(6 + 16 * sizes.length);
  head.writeUInt16LE(0, 0); head.writeUInt16LE(1, 2); head.writeUInt16LE(sizes.length, 4);
  let offset = head.length;
  sizes.forEach((s, i) => {
    const e = 6 + i * 16;
    head[e] = s >= 256 ? 0 : s; head[e + 1] = s >= 256 ? 0 : s;
    head.writeUInt16LE(1, e + 4); head.writeUInt16LE(32, e + 6);
    head.writeUInt32LE(images[i].length, e + 8); head.writeUInt32LE(offset, e + 12);
    offset += images[i].length;
  });
  return Buffer.concat([head, ...images]);
}

function icns(entries) {
  const parts = entries.map(([type, size]) => {
    const data = png(size);
    const head = Buffer.alloc(8);
    head.write(type, 0, 'ascii');
    head.writeUInt32BE(data.length + 8, 4);
    return Buffer.concat([head, data]);
  });
  const head = Buffer.alloc(8);
  head.write('icns', 0, 'ascii');
  head.writeUInt32BE(8 + parts.reduce((n, p) => n + p.length, 0), 4);
  return Buffer.concat([head, ...parts]);
}

writeFileSync(join(out, '32x32.png'), png(32));
writeFileSync(join(out, '128x128.png'), png(128));
writeFileSync(join(out, '128x128@2x.png'), png(256));
writeFileSync(join(out, 'icon.ico'), ico([32, 16, 24, 48, 64, 256]));
writeFileSync(join(out, 'icon.icns'), icns([['ic07', 128], ['ic08', 256], ['ic09', 512]]));
// The window's own icon, compiled into the program: 32 by 32 straight RGBA.
writeFileSync(join(out, '32x32.rgba'), render(32));
