-- The reader needs graphics only: no sound device, a small window that nobody sees.
function love.conf(t)
  t.identity = "letterkiln-reader"
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.window.width = 64
  t.window.height = 64
end
