/*
 * Holds the help text and the table that turns a -fo value into an export type number. The switch
 * reader searches the table for an exact match and, when there is none, walks it again to list the
 * accepted names, so the table's order is also the order of that message. The help text spells out
 * the format and engine names by hand, so a change to either list has to be repeated there.
 */
#include "cli/CommandLineTexts.h"

namespace lk {

// The adjacent literals join into one string, and fputs adds no line end, so the text carries its
// own. The header must stay included: without its extern declaration, a const at namespace scope
// has internal linkage and other files could not link to it.
const char* const kUsageText =
    "\n"
    "Usage:\n"
    "Letterkiln <projectFile> <outputFile> [-fs fontSize] [-rfs relativeSize] [-fo format] [-en engine] [-fnt <fontName> [-v] [-ol] [-su] [-sfnt <fontName] [-in 'abcd...'] [-inf <fileName>]\n"
    "\n"
    "Options:\n"
    "  -fo format        PlainText-fnt | Binary-fnt | PlainText-txt | XML-fnt | XML-xml | LUA-lua | SKNonRetina-skf | SKRetina-skf | SKRetinaIphone-skf | SKRetinaIpad-skf | AGK-txt | JSON-json\n"
    "  -en engine        godot | pixi | phaser | love | libgdx | three | generic: the format and options that engine loads, and a warning for what it cannot read\n"
    "\n"
    "  -fs fontSize      Font size to be generated. Must be smaller than the font size defined within the project\n"
    "  -rfs relativeSize Relative font size to be generated e.g. 0.5 would generate characters at half the size of the font defined within the project\n"
    "\n"
    "  -fnt font         Font name to use when generating characters e.g. Arial-ItalicMT\n"
    "  -fntfile          Full path to the font file to use when generating characters\n"
    "  -nk               Don't output kerning information\n"
    "\n"
    "  -ol               Generate an additional texture file outlining the bounds of each glyph\n"
    "\n"
    "  -su               Causes missing glyphs to be substituted automatically\n"
    "  -sfnt             Name of font to use when substituting missing glyphs e.g. AmericanTypewriter-Bold\n"
    "\n"
    "  -in               String of characters to be generated. Space characters are automatically added\n"
    "  -inf              Full path to file containing characters to be generated\n"
    "\n"
    "  -v                Show verbose output\n"
    "  -h                Show information on the options available with LKCL\n"
    "\n";

// In the order the usage text lists them; the numbers are the export types.
const std::array<FormatToken, 12> kFormatTokens = {{
    {"PlainText-fnt", 0},
    {"Binary-fnt", 4},
    {"PlainText-txt", 2},
    {"XML-fnt", 1},
    {"XML-xml", 5},
    {"LUA-lua", 3},
    {"SKNonRetina-skf", 6},
    {"SKRetina-skf", 7},
    {"SKRetinaIphone-skf", 8},
    {"SKRetinaIpad-skf", 9},
    {"AGK-txt", 10},
    {"JSON-json", 11},
}};

} // namespace lk
