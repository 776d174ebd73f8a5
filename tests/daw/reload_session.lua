-- Reopens the saved check session in a fresh Ardour, checks that the edit made on top of the
-- factory program came back, and exports the session twice from the same instance.
-- Usage: ardour7-lua reload_session.lua <script folder> <session folder> <export folder> <export name>

local script_dir, session_dir, out_dir, name = arg[1], arg[2], arg[3], arg[4]
local common = dofile(script_dir .. "/session_common.lua")

local EDITED_REVERB = 0.55
local PROGRAM_REVERB_SIZE = 0.65  -- program 5's, untouched by the edit

common.run(function()
  common.start_engine()
  common.require(load_session(session_dir, common.SESSION_NAME) ~= nil, "the saved session opens")
  local _, insert, plugin = common.instrument()
  common.settle()

  local reverb = common.value(insert, plugin, "Reverb")
  common.expect(common.near(reverb, EDITED_REVERB),
                string.format("after reopening, the host reads the saved Reverb %.2f (reads %.4f)",
                              EDITED_REVERB, reverb))

  local size = common.value(insert, plugin, "Reverb Size")
  common.expect(common.near(size, PROGRAM_REVERB_SIZE),
                string.format("after reopening, the host reads the program's Reverb Size %.2f (reads %.4f)",
                              PROGRAM_REVERB_SIZE, size))

  common.export(out_dir, name .. "-a")
  common.export(out_dir, name .. "-b")
end)
