-- Opens a snapshot of the check session in a fresh Ardour, lets the engine run idle for a while,
-- as a user might wait before exporting, then exports the session range.
-- Usage: ardour7-lua export_after_idle.lua <script folder> <session folder> <snapshot> <export folder> <name> <idle seconds>

local script_dir, session_dir, snapshot, out_dir, name, idle = arg[1], arg[2], arg[3], arg[4], arg[5], arg[6]
local common = dofile(script_dir .. "/session_common.lua")

common.run(function()
  common.start_engine()
  common.require(load_session(session_dir, snapshot) ~= nil, "the \"" .. snapshot .. "\" snapshot opens")
  ARDOUR.LuaAPI.usleep(math.floor(tonumber(idle) * 1000000))
  common.export(out_dir, name)
end)
