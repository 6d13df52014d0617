// The two SCORM packages as built: each manifest validates against its edition's schema
// files inside the package (xmllint --schema), lists exactly the course's files, and the
// launch page loads nothing from outside the package.
//
//   VESK_SCORM_PACKAGES=build-web/scorm node --test web/test/scorm_packages.test.mjs
import assert from "node:assert/strict";
import { spawnSync, execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";

const packages = resolve(process.env.VESK_SCORM_PACKAGES || "build-web/scorm");
const EDITIONS = {
  "1.2": { zip: "vesk-tutorial-scorm12.zip", scormType: "adlcp:scormtype" },
  2004: { zip: "vesk-tutorial-scorm2004.zip", scormType: "adlcp:scormType" },
};

let root;
before(() => {
  root = mkdtempSync(join(tmpdir(), "vesk-packages-"));
  for (const [edition, { zip }] of Object.entries(EDITIONS))
    execFileSync("python3", ["-m", "zipfile", "-e", join(packages, zip), join(root, edition)]);
});
after(() => root && rmSync(root, { recursive: true, force: true }));

// xmllint against every schema the manifest names (xsi:schemaLocation), each found in the
// package: a schema that imports them all, written beside them.
function validate(folder, manifestText) {
  const locations = /xsi:schemaLocation="([^"]*)"/.exec(manifestText)[1].trim().split(/\s+/);
  const imports = [];
  for (let i = 0; i < locations.length; i += 2) {
    assert.ok(existsSync(join(folder, locations[i + 1])), `${locations[i + 1]} is in the package`);
    imports.push(`  <xsd:import namespace="${locations[i]}" schemaLocation="${locations[i + 1]}"/>`);
  }
  const all = `<?xml version="1.0"?>\n<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema">\n${imports.join("\n")}\n</xsd:schema>\n`;
  writeFileSync(join(folder, "all-schemas.xsd"), all);
  writeFileSync(join(folder, "checked.xml"), manifestText);
  const run = spawnSync("xmllint", ["--noout", "--schema", "all-schemas.xsd", "checked.xml"], { cwd: folder, encoding: "utf8" });
  rmSync(join(folder, "all-schemas.xsd"));
  rmSync(join(folder, "checked.xml"));
  return { ok: run.status === 0 && /checked\.xml validates/.test(run.stderr), output: run.stderr };
}

// What a page file loads: module imports, workers' scripts (new URL("...", import.meta.url)),
// and the launch page's src and href.
function loads(name, text) {
  const found = [...text.matchAll(/\bimport\s[^"']*["']([^"']+)["']/g)].map((m) => m[1]);
  found.push(...[...text.matchAll(/\bnew URL\(\s*[`"']([^`"'$?]+)/g)].map((m) => m[1]));
  if (name.endsWith(".html")) found.push(...[...text.matchAll(/\b(?:src|href)="([^"]+)"/g)].map((m) => m[1]));
  return found;
}

describe("the SCORM packages", () => {
  for (const [edition, { scormType }] of Object.entries(EDITIONS)) {
    test(`SCORM ${edition}: the manifest validates, and one that breaks the schema does not`, () => {
      const folder = join(root, edition);
      const manifest = readFileSync(join(folder, "imsmanifest.xml"), "utf8");
      const good = validate(folder, manifest);
      assert.ok(good.ok, good.output);
      const broken = manifest.replace(`${scormType}="sco"`, `${scormType}="course"`);
      assert.notEqual(broken, manifest);
      assert.equal(validate(folder, broken).ok, false, "a scorm type the schema does not know is caught");
    });

    test(`SCORM ${edition}: the manifest lists the course's files, and the page loads only them`, () => {
      const folder = join(root, edition);
      const manifest = readFileSync(join(folder, "imsmanifest.xml"), "utf8");
      const listed = [...manifest.matchAll(/<file href="([^"]+)"\/>/g)].map((m) => m[1]).sort();
      const course = readdirSync(folder).filter((name) => !/\.(xsd|dtd)$/.test(name) && name !== "imsmanifest.xml").sort();
      assert.deepEqual(listed, course);
      for (const name of ["index.html", "vesktut.wasm", "vesksup.wasm", "scorm.js", "resume.js"]) assert.ok(listed.includes(name), name);
      assert.ok(!listed.includes("sw.js") && !listed.includes("manifest.webmanifest"), "no offline copy, no installing");
      const launch = readFileSync(join(folder, "index.html"), "utf8");
      assert.match(launch, new RegExp(`<meta name="vesk-package" content="${edition}">`));
      for (const name of listed.filter((n) => /\.(html|js)$/.test(n) && !/^vesk(tut|sup)\.js$/.test(n))) {
        for (const target of loads(name, readFileSync(join(folder, name), "utf8")))
          assert.ok(listed.includes(target.replace(/^\.\//, "")), `${name} loads ${target}, which the package lacks`);
      }
    });
  }
});
