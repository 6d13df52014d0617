// The last step of the site's build, after the modules and the icon:
//   node finish_site.mjs <site folder> <web source folder>
// - the version: a hash of every file the site serves, written into index.html
//   and sw.js (the service worker caches one version, a new build is a new one);
// - the icon at 256 and 512 pixels, scaled up from the 128-pixel one pixel for
//   pixel (browsers want an icon of 144 pixels or more to install the page);
// - a gzip and a brotli copy of every text and wasm file, for servers that send
//   precompressed files (serve.mjs does).
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, crc32, deflateSync, gzipSync, inflateSync } from "node:zlib";

const [site, source] = process.argv.slice(2);
const COPIED = ["page.js", "keys.js", "screen_text.js", "scorm.js", "resume.js", "page.css", "manifest.webmanifest"];
const BUILT = ["vesktut.js", "vesktut.wasm", "vesksup.js", "vesksup.wasm", "icon-128.png"];
const TEMPLATES = ["index.html", "sw.js"];

// ---- PNG: 8-bit RGB without filters, as tools/make_icon writes it ----
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])) >>> 0);
  return Buffer.concat([head, data, crc]);
}

function scalePng(png, factor) {
  let offset = 8;
  let width = 0, height = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString("latin1", offset + 4, offset + 8);
    const data = png.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[9] !== 2 || data[12] !== 0) throw new Error("icon: expected 8-bit RGB, not interlaced");
    }
    if (type === "IDAT") idat.push(data);
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = 1 + width * 3;
  const out = Buffer.alloc(height * factor * (1 + width * factor * 3));
  let o = 0;
  for (let y = 0; y < height * factor; ++y) {
    const row = Math.floor(y / factor) * stride;
    if (raw[row] !== 0) throw new Error("icon: expected rows without filter");
    out[o++] = 0;
    for (let x = 0; x < width * factor; ++x) {
      const p = row + 1 + Math.floor(x / factor) * 3;
      out[o++] = raw[p];
      out[o++] = raw[p + 1];
      out[o++] = raw[p + 2];
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width * factor, 0);
  header.writeUInt32BE(height * factor, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([png.subarray(0, 8), chunk("IHDR", header), chunk("IDAT", deflateSync(out, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

const icon = readFileSync(join(site, "icon-128.png"));
writeFileSync(join(site, "icon-256.png"), scalePng(icon, 2));
writeFileSync(join(site, "icon-512.png"), scalePng(icon, 4));

// ---- the version ----
const hash = createHash("sha256");
for (const name of [...COPIED, ...BUILT]) hash.update(name).update(readFileSync(join(site, name)));
for (const name of TEMPLATES) hash.update(name).update(readFileSync(join(source, name)));
const version = hash.digest("hex").slice(0, 12);
for (const name of TEMPLATES) {
  writeFileSync(join(site, name), readFileSync(join(source, name), "utf8").replaceAll("@VERSION@", version));
}

// ---- precompressed copies ----
for (const name of [...COPIED, ...BUILT.filter((n) => !n.endsWith(".png")), ...TEMPLATES]) {
  const body = readFileSync(join(site, name));
  writeFileSync(join(site, `${name}.gz`), gzipSync(body, { level: 9 }));
  const brotli = { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length };
  writeFileSync(join(site, `${name}.br`), brotliCompressSync(body, { params: brotli }));
}
console.log(`site version ${version}`);
