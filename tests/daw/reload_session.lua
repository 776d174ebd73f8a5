-- Reopens the saved check session in a fresh Ardour, checks that the edit made on top of the
-- factory program came back, and exports the session twice from the same instance.
-- Usage: ardour7-lua reload_session.lua <script folder> <session folder> <export folder> <export name>

local script_dir, session_dir, out_dir, name = arg[1], arg[2], arg[3], arg[4]
local common = dofile(script_dir .. "/session_common.lua")

common.run(function()
  common.start_engine()
  common.require(load_session(session_dir, common.SESSION_NAME) ~= nil, "the saved session opens")
  local _, insert, plugin = common.instrument()
  common.settle()
  common.expect_value(insert, plugin, "Reverb", common.EDITED_REVERB, "after reopening")
  common.expect_value(insert, plugin, "Reverb Size", common.PROGRAM_REVERB_SIZE, "after reopening")

  common.export(out_dir, name .. "-a")
  common.export(out_dir, name .. "-b")
end)
