-- Helpers shared by the Ardour session scripts (run by ardour7-lua, loaded with dofile).

local common = {}

common.SESSION_NAME = "check"
common.PLUGIN_NAME = "QUILLOX"
-- The float WAV export preset that run-ardour-check.sh installs in the user's Ardour config folder.
common.EXPORT_PRESET = "3e9b7c10-5a2f-4c8d-b6e1-7f0a9d2c4b38"

-- The sound under test: factory program 5 ("Docking Sequence", Reverb 0.30 and Reverb Size 0.65
-- as the host sees them) with Reverb raised on top of it.
common.PROGRAM = 5
common.PROGRAM_REVERB = 0.30
common.PROGRAM_REVERB_SIZE = 0.65
common.EDITED_REVERB = 0.55

-- A session whose first note sounds at its very first sample, played by factory program 38
-- ("Space Whale") with the robot timing "Sing early": 0.12 s of latency at 48 kHz.
common.SING_EARLY_PROGRAM = 38
common.SING_EARLY_LATENCY = 5760

local failures = {}

-- A failed expectation is reported at once and the script goes on, so that one run shows every fault.
function common.expect(condition, message)
  if condition then
    print("ok: " .. message)
  else
    print("FAIL: " .. message)
    failures[#failures + 1] = message
  end
  return condition
end

-- A failed requirement ends the script: what follows cannot run without it.
function common.require(condition, message)
  if not condition then error("FAIL: " .. message, 0) end
  print("ok: " .. message)
end

-- Runs the body of a script, then closes its session. The body's locals (tracks, ports, plug-ins)
-- must be collected while the session still exists: Ardour's objects outliving it crash on exit.
function common.run(body)
  local ok, message = pcall(body)
  collectgarbage()
  collectgarbage()
  close_session()
  if not ok then error(message, 0) end
  if #failures > 0 then
    error(string.format("FAIL: %d expectation(s) not met: %s", #failures, table.concat(failures, "; ")), 0)
  end
end

function common.start_engine()
  common.require(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "the Dummy audio backend starts")
end

-- The instrument on the session's one track, as its insert and its plug-in.
function common.instrument()
  for track in Session:get_tracks():iter() do
    local insert = track:nth_plugin(0)
    if not insert:isnil() and insert:display_name() == common.PLUGIN_NAME then
      return track:to_track(), insert, insert:to_insert():plugin(0)
    end
  end
  error("FAIL: no track holds " .. common.PLUGIN_NAME, 0)
end

-- The index of the control input whose label the plug-in reports, for the Lua parameter calls.
function common.parameter(plugin, label)
  for i = 0, plugin:parameter_count() - 1 do
    local _, refs = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
    if refs[2].label == label then return i end
  end
  error("FAIL: the plug-in has no parameter \"" .. label .. "\"", 0)
end

-- The parameter's value as the host sees it (0 to 1).
function common.value(insert, plugin, label)
  return ARDOUR.LuaAPI.get_processor_param(insert, common.parameter(plugin, label), true)
end

-- Expects the host to read <wanted> for the parameter; <when> says at which point.
function common.expect_value(insert, plugin, label, wanted, when)
  local value = common.value(insert, plugin, label)
  return common.expect(math.abs(value - wanted) < 1e-4,
                       string.format("%s, the host reads %s %.2f (reads %.4f)", when, label, wanted, value))
end

-- Sets the parameter as a host automation control does (0 to 1).
function common.set_value(insert, plugin, label, value)
  ARDOUR.LuaAPI.set_processor_param(insert, common.parameter(plugin, label), value)
  common.settle()
end

-- Gives the engine time to run blocks, so that changes made from here reach the plug-in.
function common.settle()
  ARDOUR.LuaAPI.usleep(300000)
end

-- Saves the session, or with a name a snapshot of it beside the session, which stays current.
function common.save(snapshot)
  common.settle()
  common.require(Session:save_state(snapshot, false, false, false, false, false) == 0,
                 snapshot == "" and "the session is saved" or "snapshot \"" .. snapshot .. "\" is saved")
end

-- Bounces the session range to <folder>/<name>.wav as 32-bit float.
function common.export(folder, name)
  common.settle()
  local export = Session:simple_export()
  common.require(export:set_preset(common.EXPORT_PRESET), "the float WAV export preset is installed")
  export:set_folder(folder)
  export:set_name(name)
  common.require(export:check_outputs(), "the session has outputs to export")
  common.require(export:run_export(), "export of " .. name .. ".wav")
  -- Ardour's exporter must be gone before the next is made: collected later, during another
  -- export, it frees what that one uses.
  export = nil
  collectgarbage()
  collectgarbage()
end

return common
