-- Loads a BMFont text control file with LÖVE's own loader, the way a game does, and writes
-- what LÖVE makes of it as JSON: line height and baseline, each character's advance and where
-- its pixels land when drawn alone, the kerning between every ordered pair of characters, and
-- where the pixels of a whole line land. The line is also saved as a picture.
--   love <folder with this file, the control file and its page> <result.json> <font.fnt>
--        <characters> <line> <line.png>
local utf8 = require("utf8")

-- Where the pixels with any alpha lie: {left, top, right, bottom}, or nil when none do.
local function inkBounds(imageData)
  local left, top, right, bottom
  for y = 0, imageData:getHeight() - 1 do
    for x = 0, imageData:getWidth() - 1 do
      local _, _, _, a = imageData:getPixel(x, y)
      if a > 0 then
        left = math.min(left or x, x); right = math.max(right or x, x)
        top = math.min(top or y, y); bottom = math.max(bottom or y, y)
      end
    end
  end
  if left then return {left, top, right, bottom} end
  return nil
end

-- The text drawn at (x, y) on a transparent canvas of the size, as pixels.
local function drawn(font, text, x, y, width, height)
  local canvas = love.graphics.newCanvas(width, height)
  love.graphics.setCanvas(canvas)
  love.graphics.clear(0, 0, 0, 0)
  love.graphics.setColor(1, 1, 1, 1)
  love.graphics.setFont(font)
  love.graphics.print(text, x, y)
  love.graphics.setCanvas()
  return canvas:newImageData()
end

local function json(value)
  if type(value) == "table" then
    local parts = {}
    if #value > 0 or next(value) == nil then
      for _, item in ipairs(value) do parts[#parts + 1] = json(item) end
      return "[" .. table.concat(parts, ",") .. "]"
    end
    for key, item in pairs(value) do parts[#parts + 1] = string.format("%q:%s", key, json(item)) end
    return "{" .. table.concat(parts, ",") .. "}"
  elseif value == nil then
    return "null"
  end
  return tostring(value)
end

function love.load(args)
  local resultPath, fontFile, characters, line, linePicture = args[1], args[2], args[3], args[4], args[5]
  local result = {}
  -- Nearest-texel sampling copies the atlas pixel for pixel, so that where the ink lands can be
  -- compared exactly; smooth sampling spreads each edge over a neighbouring pixel.
  love.graphics.setDefaultFilter("nearest", "nearest")
  local ok, font = pcall(love.graphics.newFont, fontFile)
  if not ok then
    result.error = string.format("%q", tostring(font))
  else
    result.lineHeight = font:getHeight()
    result.base = font:getBaseline()
    local glyphs = {}
    for _, code in utf8.codes(characters) do glyphs[#glyphs + 1] = utf8.char(code) end
    result.chars = {}
    for _, glyph in ipairs(glyphs) do
      result.chars[#result.chars + 1] = {
        id = utf8.codepoint(glyph), advance = font:getWidth(glyph),
        ink = inkBounds(drawn(font, glyph, 32, 32, 128, 128)) or false,
      }
    end
    result.pairs = {}
    for _, first in ipairs(glyphs) do
      for _, second in ipairs(glyphs) do
        local amount = font:getKerning(first, second)
        if amount ~= 0 then
          result.pairs[#result.pairs + 1] = {first = utf8.codepoint(first), second = utf8.codepoint(second),
                                             amount = amount}
        end
      end
    end
    local lineWidth = font:getWidth(line)
    local lineImage = drawn(font, line, 8, 8, lineWidth + 16, font:getHeight() + 16)
    result.line = {width = lineWidth, ink = inkBounds(lineImage) or false}
    local picture = io.open(linePicture, "wb")
    picture:write(lineImage:encode("png"):getString())
    picture:close()
  end
  local out = io.open(resultPath, "w")
  out:write(json(result), "\n")
  out:close()
  love.event.quit(result.error and 3 or 0)
end
