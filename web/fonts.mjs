// Run by the build: the Korean font's single "korean" file holds Hangul and
// ASCII only, but the programs' pictures also use full-width forms, kana,
// box lines and symbols (＼, 　, ━, ☆, ...), which a bare machine has in no
// font at all.  This finds every other character in the string literals
// of the programs' sources, picks the few files of the font's split subsets that hold them,
// copies those into the site and writes fonts.css: one face per file,
// limited to exactly those characters, so Hangul always comes from the
// one file.
//
//   node web/fonts.mjs PACKAGE_DIR SITE_DIR SOURCE_DIR...
import {copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [packageDir, siteDir, ...sourceDirs] = process.argv.slice(2);
const family = 'Nanum Gothic Coding';

function sourceFiles(dir) {
  const files = [];
  for (const entry of readdirSync(dir)) {
    const full = path.join(dir, entry);
    if (statSync(full).isDirectory()) {
      if (entry !== 'tests') files.push(...sourceFiles(full));
    } else if (/\.(cpp|h)$/.test(entry)) {
      files.push(full);
    }
  }
  return files;
}

// Hangul (syllables and jamo) and ASCII are in the single file.
function inKoreanFile(cp) {
  return cp < 0x80 || (cp >= 0xac00 && cp <= 0xd7a3) || (cp >= 0x3131 && cp <= 0x318e) ||
         (cp >= 0x1100 && cp <= 0x11ff);
}

function parseRanges(text) {
  return text.split(',').map((r) => {
    const [from, to] = r.trim().replace(/^U\+/i, '').split('-').map((x) => parseInt(x, 16));
    return [from, to ?? from];
  });
}

const used = new Set();
for (const dir of sourceDirs) {
  for (const file of sourceFiles(dir)) {
    // The texts are the string literals; comments do not count.
    for (const literal of readFileSync(file, 'utf8').match(/"(?:[^"\\\n]|\\.)*"/g) ?? []) {
      for (const ch of literal) {
        const cp = ch.codePointAt(0);
        if (!inKoreanFile(cp)) used.add(cp);
      }
    }
  }
}

const subsets = JSON.parse(readFileSync(path.join(packageDir, 'unicode.json'), 'utf8'));
const chosen = new Map();  // subset name -> its code points the programs use
for (const [key, ranges] of Object.entries(subsets)) {
  const name = key.replace(/[[\]]/g, '');
  const hits = [...used].filter((cp) => parseRanges(ranges).some(([a, b]) => cp >= a && cp <= b));
  if (hits.length === 0) continue;
  chosen.set(name, hits.sort((a, b) => a - b));
  for (const cp of hits) used.delete(cp);
}

mkdirSync(path.join(siteDir, 'font'), {recursive: true});
let css = '/* Made by web/fonts.mjs: the symbols the programs draw, beyond Hangul. */\n';
for (const [name, points] of chosen) {
  const file = `nanum-gothic-coding-${name}-400-normal.woff2`;
  copyFileSync(path.join(packageDir, 'files', file), path.join(siteDir, 'font', file));
  const range = points.map((cp) => `U+${cp.toString(16)}`).join(',');
  css += `@font-face {\n  font-family: '${family}';\n  src: url(font/${file}) format('woff2');\n` +
         `  font-weight: 400;\n  font-display: block;\n  unicode-range: ${range};\n}\n`;
}
writeFileSync(path.join(siteDir, 'fonts.css'), css);
