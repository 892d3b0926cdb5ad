// Loads a BMFont control file with the npm readers game tool chains use and prints what
// they read as one JSON object.
//   node read-bmfont.js text|xml|binary <file>
'use strict';
const fs = require('fs');
const path = require('path');

const modules = path.join(__dirname, '..', '..', 'tools', 'node_modules');
const readers = {
  text: (bytes) => require(path.join(modules, 'parse-bmfont-ascii'))(bytes.toString('utf8')),
  xml: (bytes) => require(path.join(modules, 'parse-bmfont-xml'))(bytes.toString('utf8')),
  binary: (bytes) => require(path.join(modules, 'parse-bmfont-binary'))(bytes),
};

const [kind, file] = process.argv.slice(2);
if (!readers[kind] || !file) {
  process.stderr.write('usage: node read-bmfont.js text|xml|binary <file>\n');
  process.exit(2);
}
const font = readers[kind](fs.readFileSync(file));
process.stdout.write(JSON.stringify(font) + '\n');
