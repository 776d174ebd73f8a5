-- Creates the check session as a new user would: a MIDI track playing the instrument, a few notes
-- recorded from Ardour's virtual keyboard, then factory program 5 chosen from the host's program
-- list and Reverb raised on top of it. Saves a snapshot after each step: "default", "program",
-- and the session itself with the edit.
-- Usage: ardour7-lua record_session.lua <script folder> <session folder>

local script_dir, session_dir = arg[1], arg[2]
local common = dofile(script_dir .. "/session_common.lua")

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
  common.require(range ~= nil and range:_end():samples() > range:start():samples(),
                 "the session range covers the recording")
  Session:goto_start(false)
  common.save("default")

  -- Ardour lists a VST3's factory programs as presets "VST3-P:<class id>:<program, 4 digits>";
  -- loading one sets the plug-in's program parameter.
  local program = plugin:preset_by_uri(string.format("VST3-P:%s:%04d", plugin:unique_id(), common.PROGRAM))
  common.require(program ~= nil, "program " .. common.PROGRAM .. " is in the host's program list")
  common.require(plugin:load_preset(program),
                 "the host applies program " .. common.PROGRAM .. " (" .. program.label .. ")")
  common.settle()
  common.expect_value(insert, plugin, "Reverb", common.PROGRAM_REVERB, "after the program change")
  common.expect_value(insert, plugin, "Reverb Size", common.PROGRAM_REVERB_SIZE, "after the program change")
  common.save("program")

  common.set_value(insert, plugin, "Reverb", common.EDITED_REVERB)
  common.expect_value(insert, plugin, "Reverb", common.EDITED_REVERB, "set on top of the program")
  common.save("")
end)
