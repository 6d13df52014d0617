// The last step of the site's build, after the modules and the icon's pixels:
//   node finish_site.mjs <site folder> <web source folder> <icon.ppm> <built files folder>
// - the icon as PNG at 128, 256 and 512 pixels, the larger ones scaled up pixel
//   for pixel (browsers want an icon of 144 pixels or more to install the page),
//   compressed by zlib;
// - the version: a hash of every file the site serves, written into index.html
//   and sw.js (the service worker caches one version, a new build is a new one);
// - the build's own folder, v/<version>/: the page's scripts and style and the
//   modules, which never change under that name; index.html loads them from there.
//   The folders of the last earlier builds stay, so a page still open from one of
//   them keeps loading its own files; older ones go;
// - a gzip and a brotli copy of every text and wasm file, for servers that send
//   precompressed files (serve.mjs does).
import { createHash } from "node:crypto";
import { cpSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, crc32, deflateSync, gzipSync } from "node:zlib";

const [site, source, iconPpm, built] = process.argv.slice(2);
// The build's own files, in v/<version>/.
const VERSIONED = [
  "page.js", "keys.js", "screen_text.js", "program_runner.js", "program_worker.js", "scorm.js", "resume.js", "page.css",
  "vesktut.js", "vesktut.wasm", "vesksup.js", "vesksup.wasm",
];
const TEMPLATES = ["index.html", "sw.js"];
// Builds whose folders are kept: this one and the last ones before it.
const KEPT_BUILDS = 5;

// ---- PNG: 8-bit RGB rows without filters, from a binary PPM ----
function readPpm(file) {
  const bytes = readFileSync(file);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.toString("latin1", 0, 32));
  if (!header) throw new Error(`${file}: not an 8-bit binary PPM`);
  return { width: +header[1], height: +header[2], rgb: bytes.subarray(header[0].length) };
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])) >>> 0);
  return Buffer.concat([head, data, crc]);
}

function png({ width, height, rgb }, factor) {
  const out = Buffer.alloc(height * factor * (1 + width * factor * 3));
  let o = 0;
  for (let y = 0; y < height * factor; ++y) {
    const row = Math.floor(y / factor) * width * 3;
    out[o++] = 0;
    for (let x = 0; x < width * factor; ++x) {
      const p = row + Math.floor(x / factor) * 3;
      out[o++] = rgb[p];
      out[o++] = rgb[p + 1];
      out[o++] = rgb[p + 2];
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width * factor, 0);
  header.writeUInt32BE(height * factor, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(out, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

mkdirSync(site, { recursive: true });
const icon = readPpm(iconPpm);
for (const factor of [1, 2, 4]) writeFileSync(join(site, `icon-${icon.width * factor}.png`), png(icon, factor));

// ---- the version and the build's folder ----
const hash = createHash("sha256");
for (const name of VERSIONED) hash.update(name).update(readFileSync(join(built, name)));
for (const name of ["manifest.webmanifest", "icon-128.png"]) hash.update(name).update(readFileSync(name === "icon-128.png" ? join(site, name) : join(built, name)));
for (const name of TEMPLATES) hash.update(name).update(readFileSync(join(source, name)));
const version = hash.digest("hex").slice(0, 12);
const folder = join(site, "v", version);
// Written whole beside it, then put in its place, so that its name never stands for other bytes.
const fresh = `${folder}.${process.pid}`;
mkdirSync(fresh, { recursive: true });
for (const name of VERSIONED) cpSync(join(built, name), join(fresh, name));
rmSync(folder, { recursive: true, force: true });
renameSync(fresh, folder);
cpSync(join(built, "manifest.webmanifest"), join(site, "manifest.webmanifest"));
for (const name of TEMPLATES) {
  writeFileSync(join(site, name), readFileSync(join(source, name), "utf8").replaceAll("@VERSION@", version));
}
// This build the newest (a fresh folder); the oldest folders beyond the kept ones go.
const builds = readdirSync(join(site, "v"))
  .filter((name) => /^[0-9a-f]{12}$/.test(name))
  .map((name) => [name, statSync(join(site, "v", name)).mtimeMs])
  .sort(([, a], [, b]) => b - a);
for (const [name] of builds.slice(KEPT_BUILDS)) rmSync(join(site, "v", name), { recursive: true, force: true });

// ---- precompressed copies ----
const compressed = [...VERSIONED.map((n) => join("v", version, n)), "manifest.webmanifest", ...TEMPLATES];
for (const name of compressed) {
  const body = readFileSync(join(site, name));
  writeFileSync(join(site, `${name}.gz`), gzipSync(body, { level: 9 }));
  const brotli = { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length };
  writeFileSync(join(site, `${name}.br`), brotliCompressSync(body, { params: brotli }));
}
console.log(`site version ${version}`);
