-- Loads a Lua control file the way a game does (dofile) and prints the returned table as
-- one JSON object, so that the checks can compare it like the other readers' output.
--   lua5.4 read-lua.lua <file>

local function encode(value)
  local kind = type(value)
  if kind == "string" then
    return '"' .. value:gsub('[%c"\\]', function(c) return string.format("\\u%04x", c:byte()) end) .. '"'
  elseif kind == "number" then
    if math.type(value) == "integer" then return string.format("%d", value) end
    return string.format("%.17g", value)
  elseif kind == "boolean" then
    return tostring(value)
  elseif kind == "table" then
    local parts = {}
    if next(value) == nil or #value > 0 then
      for _, item in ipairs(value) do parts[#parts + 1] = encode(item) end
      return "[" .. table.concat(parts, ",") .. "]"
    end
    local keys = {}
    for key in pairs(value) do keys[#keys + 1] = tostring(key) end
    table.sort(keys)
    for _, key in ipairs(keys) do parts[#parts + 1] = encode(key) .. ":" .. encode(value[key]) end
    return "{" .. table.concat(parts, ",") .. "}"
  end
  error("cannot encode a " .. kind)
end

local file = arg[1]
if not file then
  io.stderr:write("usage: lua5.4 read-lua.lua <file>\n")
  os.exit(2)
end
local font = dofile(file)
print(encode(font))
