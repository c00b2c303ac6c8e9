// Run by the build, after every other file of the site is in place: writes
// the site's service worker (sw.js) with the list of all those files, so
// it can keep them for offline use, and a version made from their
// contents, which names its cache.  Files added to the site by any step
// of the build are listed without being named here.
//
//   node web/offline.mjs web/sw.js SITE_DIR
import {createHash} from 'node:crypto';
import {existsSync, readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [template, siteDir] = process.argv.slice(2);
const worker = 'sw.js';

function filesUnder(dir, prefix = '') {
  const files = [];
  for (const entry of readdirSync(dir).sort()) {
    const full = path.join(dir, entry);
    const name = prefix + entry;
    if (statSync(full).isDirectory()) {
      files.push(...filesUnder(full, `${name}/`));
    } else if (name !== worker) {
      files.push(name);
    }
  }
  return files;
}

const files = filesUnder(siteDir);
const hash = createHash('sha256');
for (const file of files) {
  hash.update(`${file}\0`);
  hash.update(readFileSync(path.join(siteDir, file)));
}
const site = {version: hash.digest('hex').slice(0, 16), files};
const source = readFileSync(template, 'utf8');
const marker = /^const kSite = .*$/m;
if (!marker.test(source)) throw new Error(`${template} has no kSite line`);
const text = source.replace(marker, `const kSite = ${JSON.stringify(site)};`);
const out = path.join(siteDir, worker);
if (!existsSync(out) || readFileSync(out, 'utf8') !== text) writeFileSync(out, text);
