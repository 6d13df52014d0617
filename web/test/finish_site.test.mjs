// The site's last build step on a small fixture: each build in a folder of its own
// version, the folders of the last builds kept beside it, older ones gone.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { fileURLToPath } from "node:url";

const script = fileURLToPath(new URL("../tools/finish_site.mjs", import.meta.url));
const folder = mkdtempSync(join(tmpdir(), "vesk-finish-"));
after(() => rmSync(folder, { recursive: true, force: true }));
const [site, source, built] = ["site", "source", "built"].map((name) => join(folder, name));
const icon = join(folder, "icon.ppm");
const BUILD_FILES = ["page.js", "keys.js", "screen_text.js", "program_runner.js", "program_worker.js", "scorm.js", "resume.js", "page.css", "vesktut.js", "vesktut.wasm", "vesksup.js", "vesksup.wasm"];
mkdirSync(source);
mkdirSync(built);
writeFileSync(icon, Buffer.concat([Buffer.from("P6 128 128 255\n"), Buffer.alloc(128 * 128 * 3, 0x55)]));
writeFileSync(join(source, "index.html"), '<meta name="vesk-version" content="@VERSION@"><script src="v/@VERSION@/page.js"></script>\n');
writeFileSync(join(source, "sw.js"), 'const VERSION = "@VERSION@";\n');
writeFileSync(join(built, "manifest.webmanifest"), "{}\n");

// A build whose vesksup says `mark`: its version.
function build(mark) {
  for (const name of BUILD_FILES) writeFileSync(join(built, name), name === "vesksup.wasm" ? mark : `// ${name}\n`);
  const out = execFileSync(process.execPath, [script, site, source, icon, built], { encoding: "utf8" });
  return /site version ([0-9a-f]{12})/.exec(out)[1];
}

test("each build in its own version's folder, the last five kept", () => {
  const first = build("build 1");
  assert.match(readFileSync(join(site, "index.html"), "utf8"), new RegExp(`v/${first}/page.js`));
  assert.deepEqual(readdirSync(join(site, "v", first)).filter((n) => !/\.(br|gz)$/.test(n)).sort(), [...BUILD_FILES].sort());
  assert.ok(existsSync(join(site, "v", first, "vesksup.wasm.br")) && existsSync(join(site, "sw.js.gz")), "the compressed copies");
  assert.equal(build("build 1"), first, "the same files, the same version");
  const versions = [first];
  for (let n = 2; n <= 6; ++n) versions.push(build(`build ${n}`));
  assert.equal(new Set(versions).size, 6);
  assert.deepEqual(readdirSync(join(site, "v")).sort(), versions.slice(1).sort(), "the oldest build's folder goes");
  for (const [n, version] of versions.slice(1).entries()) {
    assert.equal(readFileSync(join(site, "v", version, "vesksup.wasm"), "utf8"), `build ${n + 2}`, "each folder keeps its own build's bytes");
  }
  assert.match(readFileSync(join(site, "sw.js"), "utf8"), new RegExp(versions[5]));
});
