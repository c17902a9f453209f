// Writes the single-file page: index.html with its style, its scripts, the
// program's WebAssembly and the start files inside, so that it opens from a
// USB stick or a folder with a double click, without a server.
//
// usage: node single_file.js PAGE-FOLDER OUT.html
'use strict';
const fs = require('fs');
const path = require('path');

const [folder, out] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(folder, name));
// A script's text can hold nothing that would end its element early.
const inline = (text) => text.toString().replace(/<\/script/gi, '<\\/script');

const start = {};
for (const name of read('start/files.txt').toString().split('\n').filter((n) => n))
  start[name] = read(path.join('start', name)).toString('base64');
const files = { wasm: read('varmolt.wasm').toString('base64'), start };

let html = read('index.html').toString();
const swap = (tag, replacement) => {
  if (!html.includes(tag)) throw new Error(`index.html has no ${tag}`);
  html = html.replace(tag, () => replacement);
};
swap('<link rel="stylesheet" href="page.css">', `<style>\n${read('page.css')}</style>`);
swap('<script src="page.js"></script>',
  `<script>window.varmoltFiles = ${JSON.stringify(files)};</script>\n<script>\n${inline(read('page.js'))}</script>`);
swap('<script src="varmolt.js"></script>', `<script>\n${inline(read('varmolt.js'))}</script>`);
fs.writeFileSync(out, html);
