// Loads a BMFont control file with the bitmap-font parsers of game engines and of the npm
// tool chains, and prints what each read in one shape, so that every reader can be held
// against every other:
//   {face, size, unicode?, lineHeight, base?, page?, chars: [{id, x, y, width, height, xoffset, yoffset,
//    xadvance, letter?}], kernings: [{first, second, amount}]}
// with the chars in ascending id and the pairs in ascending (first, second). A field the reader
// does not give is left out; a pair whose glyph the reader does not know has first or second null.
//   node read-engines.js <reader> <file>
// Readers: bmfont-text, bmfont-xml, bmfont-binary (the parse-bmfont modules), bmfont-json (the
// JSON the web text renderers take: parse-bmfont's own shape), load-bmfont-json (load-bmfont
// itself reading the file, as the web text renderers load a JSON font), pixi-text,
// pixi-xml (PixiJS 8's own parsers), phaser-xml (Phaser 3's own parser; Phaser loads XML only).
'use strict';
const fs = require('fs');
const path = require('path');

const modules = path.join(__dirname, '..', '..', 'tools', 'node_modules');
const load = (name) => require(path.join(modules, name));

// The browser gives the engines an XML document; in node the W3C DOM of xmldom stands in.
function xmlDocument(text) {
  const { DOMParser } = load('@xmldom/xmldom');
  return new DOMParser().parseFromString(text, 'text/xml');
}

const byId = (a, b) => a.id - b.id;
const byPair = (a, b) => (a.first ?? -1) - (b.first ?? -1) || (a.second ?? -1) - (b.second ?? -1);

// parse-bmfont's shape, shared by its three readers.
function fromParseBMFont(font) {
  return {
    face: font.info.face,
    size: font.info.size,
    unicode: font.info.unicode,
    lineHeight: font.common.lineHeight,
    base: font.common.base,
    page: font.pages[0],
    chars: font.chars
      .map((c) => ({ id: c.id, x: c.x, y: c.y, width: c.width, height: c.height, xoffset: c.xoffset,
                     yoffset: c.yoffset, xadvance: c.xadvance }))
      .sort(byId),
    kernings: font.kernings.map((k) => ({ first: k.first, second: k.second, amount: k.amount })).sort(byPair),
    distanceField: font.distanceField
      ? { type: font.distanceField.fieldType, range: font.distanceField.distanceRange } : undefined,
  };
}

// PixiJS keys its glyphs by letter, the key text is set with, and keeps each pair on its second
// glyph, under the first's letter.
function fromPixi(font) {
  const glyphs = Object.entries(font.chars);
  const idOfLetter = new Map(glyphs.map(([letter, c]) => [letter, c.id]));
  const kernings = [];
  for (const [, c] of glyphs) {
    for (const [firstLetter, amount] of Object.entries(c.kerning))
      kernings.push({ first: idOfLetter.get(firstLetter) ?? null, second: c.id, amount });
  }
  return {
    face: font.fontFamily,
    size: font.fontSize,
    lineHeight: font.lineHeight,
    base: font.lineHeight - font.baseLineOffset,
    page: font.pages[0] && font.pages[0].file,
    chars: glyphs
      .map(([letter, c]) => ({ id: c.id, x: c.x, y: c.y, width: c.width, height: c.height, xoffset: c.xOffset,
                               yoffset: c.yOffset, xadvance: c.xAdvance, letter }))
      .sort(byId),
    kernings: kernings.sort(byPair),
    distanceField: font.distanceField ?? undefined,
  };
}

// Phaser keys its glyphs by character code and, like PixiJS, keeps each pair on its second glyph.
// The page picture is named by the game when it loads the font, so Phaser reads no page name.
function fromPhaser(font) {
  const chars = [];
  const kernings = [];
  for (const [id, c] of Object.entries(font.chars)) {
    chars.push({ id: Number(id), x: c.x, y: c.y, width: c.width, height: c.height, xoffset: c.xOffset,
                 yoffset: c.yOffset, xadvance: c.xAdvance });
    for (const [first, amount] of Object.entries(c.kerning))
      kernings.push({ first: Number(first), second: Number(id), amount });
  }
  return { face: font.font, size: font.size, lineHeight: font.lineHeight, chars: chars.sort(byId),
           kernings: kernings.sort(byPair) };
}

// Phaser's parser takes the atlas frame the font is cut from: here the whole, untrimmed picture.
function phaserFrame(width, height) {
  return { cutX: 0, cutY: 0, x: 0, y: 0, width, height, trimmed: false, sourceIndex: 0,
           source: { width, height } };
}

const pixiText = () => load('pixi.js/lib/scene/text-bitmap/asset/bitmapFontTextParser.js').bitmapFontTextParser;
const pixiXml = () => load('pixi.js/lib/scene/text-bitmap/asset/bitmapFontXMLParser.js').bitmapFontXMLParser;
const phaserXml = () => load('phaser/src/gameobjects/bitmaptext/ParseXMLBitmapFont.js');

const readers = {
  'bmfont-text': (bytes) => fromParseBMFont(load('parse-bmfont-ascii')(bytes.toString('utf8'))),
  'bmfont-xml': (bytes) => fromParseBMFont(load('parse-bmfont-xml')(bytes.toString('utf8'))),
  'bmfont-binary': (bytes) => fromParseBMFont(load('parse-bmfont-binary')(bytes)),
  'bmfont-json': (bytes) => fromParseBMFont(JSON.parse(bytes.toString('utf8'))),
  'pixi-text': (bytes) => {
    const text = bytes.toString('utf8');
    if (!pixiText().test(text)) throw new Error('PixiJS does not take this for a BMFont text file');
    return fromPixi(pixiText().parse(text));
  },
  'pixi-xml': (bytes) => {
    const xml = xmlDocument(bytes.toString('utf8'));
    if (!pixiXml().test(xml)) throw new Error('PixiJS does not take this for a BMFont XML file');
    return fromPixi(pixiXml().parse(xml));
  },
  'phaser-xml': (bytes) => {
    const xml = xmlDocument(bytes.toString('utf8'));
    const common = xml.getElementsByTagName('common')[0];
    const frame = phaserFrame(Number(common.getAttribute('scaleW')), Number(common.getAttribute('scaleH')));
    return fromPhaser(phaserXml()(xml, frame));
  },
};

// load-bmfont reads a file asynchronously and hands the parsed font to its callback.
function loadBMFont(file) {
  return new Promise((resolve, reject) =>
    load('load-bmfont')(file, (error, font) => (error ? reject(error) : resolve(fromParseBMFont(font)))));
}

const [kind, file] = process.argv.slice(2);
if (kind === 'load-bmfont-json') {
  loadBMFont(file).then((font) => process.stdout.write(JSON.stringify(font) + '\n'),
    (error) => { process.stderr.write(String(error) + '\n'); process.exit(1); });
  return;
}
if (!readers[kind] || !file) {
  process.stderr.write(`usage: node read-engines.js ${Object.keys(readers).join('|')} <file>\n`);
  process.exit(2);
}
process.stdout.write(JSON.stringify(readers[kind](fs.readFileSync(file))) + '\n');
