// Loads a BMFont control file with the npm readers game tool chains use and prints what
// they read as one JSON object.
//   node read-bmfont.js text|xml|binary|skf <file>
'use strict';
const fs = require('fs');
const path = require('path');

const modules = path.join(__dirname, '..', '..', 'tools', 'node_modules');
const readBinary = (bytes) => require(path.join(modules, 'parse-bmfont-binary'))(bytes);

// The SpriteKit-style file is the binary layout behind its own header, "QMB" and version 1;
// with that header checked and swapped for the BMFont one, the binary reader reads the rest.
function readSpriteKit(bytes) {
  if (bytes.length < 4 || bytes.toString('latin1', 0, 4) !== 'QMB\x01')
    throw new Error('not a SpriteKit-style font file: the header is not "QMB" version 1');
  const copy = Buffer.from(bytes);
  copy.write('BMF\x03', 0, 'latin1');
  return readBinary(copy);
}

const readers = {
  text: (bytes) => require(path.join(modules, 'parse-bmfont-ascii'))(bytes.toString('utf8')),
  xml: (bytes) => require(path.join(modules, 'parse-bmfont-xml'))(bytes.toString('utf8')),
  binary: readBinary,
  skf: readSpriteKit,
};

const [kind, file] = process.argv.slice(2);
if (!readers[kind] || !file) {
  process.stderr.write('usage: node read-bmfont.js text|xml|binary|skf <file>\n');
  process.exit(2);
}
const font = readers[kind](fs.readFileSync(file));
process.stdout.write(JSON.stringify(font) + '\n');
