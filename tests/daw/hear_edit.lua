-- Opens the "program" snapshot of the check session and exports it, then raises Reverb on top of
-- the program as the user did and exports again without saving: the two sounds a reopened check
-- session can be told apart by.
-- Usage: ardour7-lua hear_edit.lua <script folder> <session folder> <export folder>

local script_dir, session_dir, out_dir = arg[1], arg[2], arg[3]
local common = dofile(script_dir .. "/session_common.lua")

common.run(function()
  common.start_engine()
  common.require(load_session(session_dir, "program") ~= nil, "the \"program\" snapshot opens")
  local _, insert, plugin = common.instrument()
  common.settle()
  common.expect_value(insert, plugin, "Reverb", common.PROGRAM_REVERB, "with the program reopened")
  common.export(out_dir, "heard-program")

  common.set_value(insert, plugin, "Reverb", common.EDITED_REVERB)
  common.expect_value(insert, plugin, "Reverb", common.EDITED_REVERB, "set on top of the program")
  common.export(out_dir, "heard-edited")
end)
