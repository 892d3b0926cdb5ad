# Loads a BMFont text control file with Godot 3's own bitmap-font loader and prints what Godot
# made of it in the shape read-engines.js prints:
#   {lineHeight, base, pages, chars: [{id, page, x, y, width, height, xoffset, yoffset, xadvance}],
#    kernings: [{first, second, amount}]}
# in ascending id and (first, second). Godot keeps a pair as the amount to take away, so the
# amount is turned back into the file's sign.
#   godot3-server --path <a copy of this folder> -s read-godot.gd <font.fnt>
extends SceneTree

const CHAR_FIELDS = 9 # code, page, x, y, width, height, xoffset, yoffset, advance

static func by_id(a, b):
	return a["id"] < b["id"]

static func by_pair(a, b):
	return a["first"] < b["first"] or (a["first"] == b["first"] and a["second"] < b["second"])

func _init():
	var args = OS.get_cmdline_args()
	var path = args[args.size() - 1]
	var font = BitmapFont.new()
	var err = font.create_from_fnt(path)
	if err != OK:
		printerr("Godot could not load %s: error %d" % [path, err])
		quit(1)
		return
	var packed = font.get("chars")
	var chars = []
	for i in range(0, packed.size(), CHAR_FIELDS):
		chars.append({"id": packed[i], "page": packed[i + 1], "x": packed[i + 2], "y": packed[i + 3],
				"width": packed[i + 4], "height": packed[i + 5], "xoffset": packed[i + 6],
				"yoffset": packed[i + 7], "xadvance": packed[i + 8]})
	chars.sort_custom(self, "by_id")
	var triples = font.get("kernings")
	var kernings = []
	for i in range(0, triples.size(), 3):
		kernings.append({"first": triples[i], "second": triples[i + 1], "amount": -triples[i + 2]})
	kernings.sort_custom(self, "by_pair")
	var pages = []
	for i in range(font.get_texture_count()):
		var texture = font.get_texture(i)
		pages.append({"width": texture.get_width(), "height": texture.get_height()})
	print("LETTERKILN-GODOT " + JSON.print({"lineHeight": int(font.get_height()), "base": int(font.get_ascent()),
			"pages": pages, "chars": chars, "kernings": kernings}))
	quit(0)
