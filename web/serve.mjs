// A small static file server for the built site: node serve.mjs <folder> [port].
// Listens on 127.0.0.1 only; port 0 picks a free one. Prints the address.
//
// Serves only regular files inside the folder (no "..", no symbolic link that
// leads out of it), answers a malformed address with 400, sends the .br or .gz
// copy made at build time when the browser takes it (its weights honoured; the
// copy passes the same check as the file), and lets browsers keep what cannot
// change: a file of a build's own folder (v/<version>/, whose name is the hash of
// its files) for a year, everything else only after asking again (ETag, compared
// weakly, in a list too).
import { createServer } from "node:http";
import { realpath, stat } from "node:fs/promises";
import { createReadStream } from "node:fs";
import { extname, join, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};
const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];
const YEAR_S = 365 * 24 * 3600;
// A build's own folder: its files never change under that name.
const IMMUTABLE = /^\/v\/[0-9a-f]{12}\//;

// The regular file at `path` if its real path lies inside `root`, or null.
async function inside(root, path) {
  try {
    const file = await realpath(path);
    if (!file.startsWith(root + sep)) return null;
    const info = await stat(file);
    return info.isFile() ? { file, info } : null;
  } catch {
    return null;
  }
}

// The file a request path names inside `root`, or a status code: 400 for a path
// that is not a clean absolute path, 404 for one that leads nowhere or outside.
export async function locate(root, rawPath) {
  let path;
  try {
    path = decodeURIComponent(rawPath);
  } catch {
    return 400;
  }
  if (!path.startsWith("/") || path.includes("\0") || path.includes("\\")) return 400;
  if (path.split("/").some((part) => part === "..")) return 400;
  if (path.endsWith("/")) path += "index.html";
  return (await inside(root, join(root, path))) || 404;
}

// The codings of Accept-Encoding with their weights ("gzip;q=0" refuses gzip;
// "*" stands for every coding not named).
function weights(request) {
  const weight = new Map();
  for (const part of String(request.headers["accept-encoding"] || "").split(",")) {
    const [name, ...parameters] = part.split(";").map((item) => item.trim().toLowerCase());
    if (!name) continue;
    const q = parameters.map((p) => /^q=([0-9.]+)$/.exec(p)).find(Boolean);
    weight.set(name, q ? Number(q[1]) : 1);
  }
  return (coding) => weight.get(coding) ?? weight.get("*") ?? 0;
}

// The precompressed copy the browser takes, when there is one: the coding it
// weighs highest, brotli before gzip when it weighs them alike; a copy that is
// no regular file inside the site is no copy.
async function variant(root, request, found) {
  const weight = weights(request);
  const taken = ENCODINGS.filter(([encoding]) => weight(encoding) > 0).sort(([a], [b]) => weight(b) - weight(a));
  for (const [encoding, suffix] of taken) {
    const copy = await inside(root, found.file + suffix);
    if (copy) return { ...copy, encoding };
  }
  return { ...found, encoding: null };
}

// If-None-Match: "*", or a list of tags compared weakly (W/ set aside).
function unchanged(request, etag) {
  const header = request.headers["if-none-match"];
  if (!header) return false;
  if (header.trim() === "*") return true;
  const opaque = (tag) => tag.trim().replace(/^W\//, "");
  return header.split(",").some((tag) => opaque(tag) === opaque(etag));
}

function fail(response, status) {
  const text = { 400: "bad request", 404: "not found", 405: "method not allowed" }[status];
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "X-Content-Type-Options": "nosniff" });
  response.end(`${text}\n`);
}

async function answer(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.setHeader("Allow", "GET, HEAD");
    return fail(response, 405);
  }
  let url;
  try {
    url = new URL(request.url, "http://localhost");
  } catch {
    return fail(response, 400);
  }
  const found = await locate(root, url.pathname);
  if (typeof found === "number") return fail(response, found);
  const sent = await variant(root, request, found);
  const etag = `"${sent.info.size.toString(36)}-${Math.floor(sent.info.mtimeMs).toString(36)}${sent.encoding ? `-${sent.encoding}` : ""}"`;
  const headers = {
    "Content-Type": TYPES[extname(found.file)] || "application/octet-stream",
    "Cache-Control": IMMUTABLE.test(url.pathname) ? `public, max-age=${YEAR_S}, immutable` : "no-cache",
    ETag: etag,
    "Last-Modified": sent.info.mtime.toUTCString(),
    Vary: "Accept-Encoding",
    "X-Content-Type-Options": "nosniff",
  };
  if (sent.encoding) headers["Content-Encoding"] = sent.encoding;
  if (unchanged(request, etag)) {
    response.writeHead(304, headers).end();
    return undefined;
  }
  headers["Content-Length"] = sent.info.size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") return response.end();
  createReadStream(sent.file).on("error", () => response.destroy()).pipe(response);
  return undefined;
}

// Resolves with the listening server; rejects when the port cannot be had.
export async function serve(folder, port = 0) {
  const root = await realpath(resolve(folder));
  const server = createServer((request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent) fail(response, 404);
      else response.destroy();
    });
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, "127.0.0.1", () => {
      server.off("error", failed);
      done(server);
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder = ".", portText = "8080"] = process.argv.slice(2);
  const port = Number(portText);
  if (!/^\d+$/.test(portText) || port > 65535) {
    console.error(`serve: "${portText}" is not a port number (0-65535)`);
    process.exit(2);
  }
  try {
    const server = await serve(folder, port);
    console.log(`VESK tutorial: http://127.0.0.1:${server.address().port}/`);
  } catch (error) {
    const why = { EADDRINUSE: "is already in use", EACCES: "may not be used by this user" }[error.code];
    console.error(why ? `serve: port ${port} ${why}; choose another one (./run.sh --web PORT)` : `serve: ${error.message}`);
    process.exit(1);
  }
}
