// The home-screen icons of the page, from a picture of the game: a square
// cut from it, enlarged nearest-neighbour (each pixel 1.2 times as tall as
// it is wide, as the game shows it) to every size the manifest names.
//
//   node web/make-icons.mjs PICTURE.png OUT_DIR
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { encodePng, readPng } from './png.mjs';

const SIZES = [192, 512];

const [source, outDir] = process.argv.slice(2);
if (!source || !outDir) {
  console.error('usage: node web/make-icons.mjs PICTURE.png OUT_DIR');
  process.exit(2);
}
const picture = readPng(source);
// A square of the picture as it is seen: `side` columns by side / 1.2 rows,
// centred.
const side = Math.min(picture.width, Math.floor(picture.height * 1.2));
const x0 = Math.floor((picture.width - side) / 2);
const rows = side / 1.2;
const y0 = Math.floor((picture.height - rows) / 2);
for (const size of SIZES) {
  const rgba = new Uint8Array(size * size * 4);
  for (let y = 0; y < size; y++) {
    const sy = y0 + Math.floor(((y + 0.5) * rows) / size);
    for (let x = 0; x < size; x++) {
      const sx = x0 + Math.floor(((x + 0.5) * side) / size);
      const from = 4 * (sy * picture.width + sx);
      rgba.set(picture.rgba.subarray(from, from + 4), 4 * (y * size + x));
    }
  }
  writeFileSync(join(outDir, `icon-${size}.png`), encodePng({ width: size, height: size, rgba }));
}
