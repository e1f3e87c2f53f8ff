// PNG files for the page's build and its test: reads the 8-bit palette PNGs
// of headless snapshots and the browser's RGB(A) screenshots into RGBA
// pixels, and writes RGBA pixels as a PNG.
import { readFileSync } from 'node:fs';
import { deflateSync, inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

function unfilter(raw, width, height, bpp, path) {
  const stride = width * bpp;
  if (raw.length !== height * (stride + 1)) throw new Error(`${path}: wrong amount of pixel data`);
  const out = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= bpp ? out[y * stride + x - bpp] : 0;
      const up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const upLeft = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) v += paeth(left, up, upLeft);
      else if (filter !== 0) throw new Error(`${path}: unknown filter ${filter}`);
      out[y * stride + x] = v & 0xff;
    }
  }
  return out;
}

// { width, height, rgba: Uint8Array } of an 8-bit PNG file (or buffer):
// palette, RGB or RGBA, not interlaced.
export function readPng(source, path = 'PNG') {
  const file = typeof source === 'string' ? readFileSync(source) : Buffer.from(source);
  if (typeof source === 'string') path = source;
  if (!file.subarray(0, 8).equals(SIGNATURE)) throw new Error(`${path}: not a PNG file`);
  let width = 0;
  let height = 0;
  let type = -1;
  let palette = null;
  const data = [];
  for (let at = 8; at + 8 <= file.length;) {
    const length = file.readUInt32BE(at);
    const chunk = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || ![2, 3, 6].includes(type) || body[12] !== 0) {
        throw new Error(`${path}: not an 8-bit, non-interlaced palette, RGB or RGBA PNG`);
      }
    } else if (chunk === 'PLTE') {
      palette = body;
    } else if (chunk === 'IDAT') {
      data.push(body);
    } else if (chunk === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  if (width === 0 || (type === 3 && !palette)) throw new Error(`${path}: no header or palette`);
  const bpp = type === 3 ? 1 : type === 2 ? 3 : 4;
  const pixels = unfilter(inflateSync(Buffer.concat(data)), width, height, bpp, path);
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    if (type === 3) {
      const c = pixels[i];
      if (3 * c + 2 >= palette.length) throw new Error(`${path}: colour ${c} is not in the palette`);
      rgba.set(palette.subarray(3 * c, 3 * c + 3), 4 * i);
      rgba[4 * i + 3] = 255;
    } else {
      rgba.set(pixels.subarray(bpp * i, bpp * i + 3), 4 * i);
      rgba[4 * i + 3] = bpp === 4 ? pixels[bpp * i + 3] : 255;
    }
  }
  return { width, height, rgba };
}

// The palette PNG of a headless snapshot.
export function readPalettePng(path) {
  return readPng(path);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// An RGBA PNG of `width` x `height` pixels.
export function encodePng({ width, height, rgba }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) {
    Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4)
      .copy(raw, y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([SIGNATURE, chunk('IHDR', header), chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0))]);
}
