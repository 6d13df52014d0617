// The site's server on a small fixture: what it serves, with which headers, and
// how it answers addresses it must refuse.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";
import { serve } from "../serve.mjs";

const script = fileURLToPath(new URL("../serve.mjs", import.meta.url));
const SCRIPT = "console.log('the page');\n";
let folder;
let server;
let port;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), "vesk-serve-"));
  const site = join(folder, "site");
  mkdirSync(join(site, "sub"), { recursive: true });
  writeFileSync(join(folder, "secret.txt"), "outside the site\n");
  writeFileSync(join(site, "index.html"), "<!DOCTYPE html>\n");
  writeFileSync(join(site, "page.js"), SCRIPT);
  writeFileSync(join(site, "page.js.gz"), gzipSync(SCRIPT));
  writeFileSync(join(site, "style.css"), SCRIPT);
  writeFileSync(join(site, "style.css.gz"), gzipSync(SCRIPT));
  writeFileSync(join(site, "style.css.br"), brotliCompressSync(SCRIPT));
  writeFileSync(join(site, "m.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d]));
  symlinkSync(join(folder, "secret.txt"), join(site, "out.txt"));
  symlinkSync(folder, join(site, "up"));
  symlinkSync(join(site, "page.js"), join(site, "same.js"));
  // Compressed copies that lead out of the site: links to a file and a folder outside.
  for (const name of ["file.txt", "folder.txt"]) writeFileSync(join(site, "sub", name), "inside the site\n");
  for (const suffix of [".br", ".gz"]) {
    symlinkSync(join(folder, "secret.txt"), join(site, "sub", `file.txt${suffix}`));
    symlinkSync(folder, join(site, "sub", `folder.txt${suffix}`));
  }
  mkdirSync(join(site, "v", "0123456789ab"), { recursive: true });
  writeFileSync(join(site, "v", "0123456789ab", "page.js"), SCRIPT);
  server = await serve(site, 0);
  port = server.address().port;
});
after(() => {
  server.close();
  rmSync(folder, { recursive: true, force: true });
});

// A request with the path sent exactly as written (no client-side cleaning).
function get(path, headers = {}, method = "GET") {
  return new Promise((done, failed) => {
    const req = request({ host: "127.0.0.1", port, path, method, headers }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    req.on("error", failed);
    req.end();
  });
}

test("paths that must not serve a file", async () => {
  const cases = [
    ["a broken percent escape", "/%E0%A4%A", 400],
    ["an escaped NUL", "/page.js%00.html", 400],
    ["an escaped parent step", "/..%2Fsecret.txt", 400],
    ["an escaped backslash", "/..%5Csecret.txt", 400],
    ["a parent step, cleaned to a missing file", "/../secret.txt", 404],
    ["a symbolic link to a file outside", "/out.txt", 404],
    ["a symbolic link to a folder outside", "/up/secret.txt", 404],
    ["a folder", "/sub", 404],
    ["a missing file", "/none.js", 404],
  ];
  for (const [what, path, status] of cases) {
    const reply = await get(path);
    assert.equal(reply.status, status, `${what}: ${path}`);
    assert.ok(!reply.body.toString().includes("outside the site"), `${what}: leaked the outside file`);
  }
  assert.equal((await get("/page.js", {}, "POST")).status, 405);
});

test("a compressed copy that leads out of the site is never sent: the file itself is", async () => {
  const cases = [
    // [the file, Accept-Encoding]: its .br and .gz are links out of the site
    ["/sub/file.txt", "br"],
    ["/sub/file.txt", "gzip"],
    ["/sub/file.txt", "gzip, br"],
    ["/sub/folder.txt", "br"],
    ["/sub/folder.txt", "gzip"],
  ];
  for (const [path, accept] of cases) {
    for (const method of ["GET", "HEAD"]) {
      const reply = await get(path, { "accept-encoding": accept }, method);
      assert.equal(reply.status, 200, `${method} ${path}, ${accept}`);
      assert.equal(reply.headers["content-encoding"], undefined, `${method} ${path}, ${accept}: no copy`);
      assert.equal(reply.headers["content-length"], String("inside the site\n".length), `${method} ${path}, ${accept}: the file's own size`);
      if (method === "GET") assert.equal(reply.body.toString(), "inside the site\n", `${path}, ${accept}`);
    }
  }
});

test("files with their type, compression and caching", async () => {
  const index = await get("/");
  assert.equal(index.status, 200);
  assert.equal(index.headers["content-type"], "text/html; charset=utf-8");
  assert.equal(index.headers["cache-control"], "no-cache");
  assert.equal((await get("/m.wasm")).headers["content-type"], "application/wasm");
  assert.equal((await get("/same.js")).body.toString(), SCRIPT, "a link inside the site is served");

  const plain = await get("/page.js");
  assert.equal(plain.headers["content-encoding"], undefined);
  assert.equal(plain.body.toString(), SCRIPT);
  const zipped = await get("/page.js", { "accept-encoding": "br, gzip" });
  assert.equal(zipped.headers["content-encoding"], "gzip", "the .gz copy when there is no .br");
  assert.equal(zipped.headers.vary, "Accept-Encoding");
  assert.equal(gunzipSync(zipped.body).toString(), SCRIPT);

  // Only a build's own folder is kept for long; a query names no build's bytes.
  assert.equal((await get("/v/0123456789ab/page.js")).headers["cache-control"], "public, max-age=31536000, immutable");
  assert.equal((await get("/page.js?v=0123456789ab")).headers["cache-control"], "no-cache");
  const again = await get("/page.js", { "if-none-match": plain.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const head = await get("/page.js", {}, "HEAD");
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
});

test("the copy each Accept-Encoding takes, its weights honoured", async () => {
  const decode = { br: brotliDecompressSync, gzip: gunzipSync, none: (body) => body };
  const cases = [
    // [Accept-Encoding, the coding sent for style.css (.br and .gz beside it)]
    ["gzip, deflate, br", "br"],
    ["gzip", "gzip"],
    ["gzip;q=0, identity", "none"],
    ["br;q=0, gzip", "gzip"],
    ["br;q=0.5, gzip;q=0.8", "gzip"],
    ["GZIP ; Q=1", "gzip"],
    ["*", "br"],
    ["*;q=0, gzip", "gzip"],
    ["*;q=0", "none"],
    ["identity", "none"],
    ["", "none"],
  ];
  for (const [accept, coding] of cases) {
    const reply = await get("/style.css", { "accept-encoding": accept });
    assert.equal(reply.headers["content-encoding"] || "none", coding, `Accept-Encoding: ${accept}`);
    assert.equal(decode[coding](reply.body).toString(), SCRIPT, `Accept-Encoding: ${accept}`);
  }
});

test("If-None-Match: the tag alone, weak, in a list, or any", async () => {
  const { etag } = (await get("/page.js")).headers;
  const cases = [
    [etag, 304],
    [`W/${etag}`, 304],
    [`"zz", W/${etag}`, 304],
    [`W/"zz",${etag}`, 304],
    ["*", 304],
    ['"zz"', 200],
    [`${etag.slice(0, -1)}x"`, 200],
  ];
  for (const [tags, status] of cases) {
    const reply = await get("/page.js", { "if-none-match": tags });
    assert.equal(reply.status, status, `If-None-Match: ${tags}`);
    assert.equal(reply.body.length, status === 304 ? 0 : SCRIPT.length);
  }
  const zipped = await get("/page.js", { "accept-encoding": "gzip" });
  assert.notEqual(zipped.headers.etag, etag, "each copy has its own tag");
  assert.equal((await get("/page.js", { "if-none-match": etag, "accept-encoding": "gzip" })).status, 200);
});

test("a port in use is one line and exit status 1; a bad port number is refused", () => {
  const taken = spawnSync(process.execPath, [script, folder, String(port)], { encoding: "utf8", timeout: 10000 });
  assert.equal(taken.status, 1);
  assert.equal(taken.stdout, "");
  assert.match(taken.stderr, new RegExp(`^serve: port ${port} is already in use[^\\n]*\\n$`));
  const bad = spawnSync(process.execPath, [script, folder, "80x"], { encoding: "utf8", timeout: 10000 });
  assert.equal(bad.status, 2);
  assert.match(bad.stderr, /^serve: "80x" is not a port number/);
});
