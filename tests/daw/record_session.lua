-- Creates the check session as a new user would: a MIDI track playing the instrument, a few notes
-- recorded from Ardour's virtual keyboard, then factory program 5 chosen from the host's program
-- list and Reverb raised on top of it. Saves a snapshot after each step: "default", "program",
-- and the session itself with the edit; exports the program and the edit as they sound before
-- saving, to tell later which of the two a reopened session sounds like.
-- Usage: ardour7-lua record_session.lua <script folder> <session folder> <export folder>

local script_dir, session_dir, out_dir = arg[1], arg[2], arg[3]
local common = dofile(script_dir .. "/session_common.lua")

local PROGRAM = 5                 -- "Docking Sequence"
local PROGRAM_REVERB = 0.30       -- its Reverb and Reverb Size
local PROGRAM_REVERB_SIZE = 0.65
local EDITED_REVERB = 0.55
local NOTES = { 60, 64, 67, 72 }

common.run(function()
  common.start_engine()
  common.require(create_session(session_dir, common.SESSION_NAME, 48000) ~= nil, "a new session")

  local listed = false
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.type == ARDOUR.PluginType.VST3 and info.name == common.PLUGIN_NAME then listed = true end
  end
  common.require(listed, "Ardour's scan lists the " .. common.PLUGIN_NAME .. " VST3")

  local info = ARDOUR.LuaAPI.new_plugin_info(common.PLUGIN_NAME, ARDOUR.PluginType.VST3)
  local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
                                        ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1,
                                        "Keys", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  common.require(tracks:size() == 1, "a MIDI track with the instrument")
  local track, insert, plugin = common.instrument()

  -- Ardour 7.3's Lua cannot create a MIDI region, so the notes are played into the armed track
  -- from Ardour's own virtual keyboard port and recorded.
  local keyboard
  local _, ports = Session:engine():get_ports(ARDOUR.DataType("midi"), ARDOUR.PortList())
  for port in ports[2]:iter() do
    if port:name():find("x-virtual-keyboard", 1, true) then keyboard = port:to_asyncmidiport() end
  end
  common.require(keyboard and not keyboard:isnil(), "Ardour's virtual keyboard port")
  local input = track:input()
  input:disconnect_all(nil)
  common.require(input:connect(input:nth(0), keyboard:name(), nil) == 0, "the keyboard feeds the track")

  local parser = ARDOUR.RawMidiParser()
  local function send(bytes)
    for _, byte in ipairs(bytes) do
      if parser:process_byte(byte) then keyboard:write(parser:midi_buffer(), parser:buffer_size(), 0) end
    end
  end

  track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  Session:maybe_enable_record(false)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(300000)
  common.require(Session:actively_recording(), "the session records")
  for _, note in ipairs(NOTES) do
    send({ 0x90, note, 100 })
    ARDOUR.LuaAPI.usleep(350000)
    send({ 0x80, note, 0 })
    ARDOUR.LuaAPI.usleep(100000)
  end
  ARDOUR.LuaAPI.usleep(800000)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(300000)
  Session:disable_record(false, false)
  track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  input:disconnect_all(nil)

  local recorded = 0
  for region in track:playlist():region_list():iter() do recorded = recorded + region:length():samples() end
  common.require(recorded > 0, "the notes are recorded in a region")
  local range = Session:locations():session_range_location()
  common.require(range ~= nil and range:_end():samples() > range:start():samples(), "the session range covers the recording")
  Session:goto_start(false)
  common.save("default")

  local program = plugin:preset_by_uri(string.format("VST3-P:%s:%04d", plugin:unique_id(), PROGRAM))
  common.require(program ~= nil, "program " .. PROGRAM .. " is in the host's program list")
  common.require(plugin:load_preset(program), "the host applies program " .. PROGRAM .. " (" .. program.label .. ")")
  common.settle()
  local reverb = common.value(insert, plugin, "Reverb")
  common.expect(common.near(reverb, PROGRAM_REVERB),
                string.format("after the program change the host reads its Reverb %.2f (reads %.4f)", PROGRAM_REVERB, reverb))
  local size = common.value(insert, plugin, "Reverb Size")
  common.expect(common.near(size, PROGRAM_REVERB_SIZE),
                string.format("after the program change the host reads its Reverb Size %.2f (reads %.4f)",
                              PROGRAM_REVERB_SIZE, size))
  common.save("program")
  common.export(out_dir, "heard-program")

  ARDOUR.LuaAPI.set_processor_param(insert, common.parameter(plugin, "Reverb"), EDITED_REVERB)
  common.settle()
  reverb = common.value(insert, plugin, "Reverb")
  common.expect(common.near(reverb, EDITED_REVERB),
                string.format("Reverb set to %.2f on top of the program holds (reads %.4f)", EDITED_REVERB, reverb))
  common.save("")
  common.export(out_dir, "heard-edited")
end)
