-- Makes the "sing-early" snapshot of the check session: factory program 38 with the robot timing
-- "Sing early", which makes the instrument report a latency, and the recorded region trimmed to
-- its first note and moved so that this note sounds at the session's very first sample, the
-- session range starting there too. An export then pre-rolls for the latency and hands the
-- instrument that note before the song's position reaches 0.
-- Usage: ardour7-lua sing_early_session.lua <script folder> <session folder>

local script_dir, session_dir = arg[1], arg[2]
local common = dofile(script_dir .. "/session_common.lua")

-- Ardour holds a MIDI note's time as beats and ticks ("1:947"), 1920 ticks to the beat.
local function ticks_of(beats)
  local whole, ticks = beats:str():match("^(%d+):(%d+)$")
  return tonumber(whole) * 1920 + tonumber(ticks)
end

common.run(function()
  common.start_engine()
  common.require(load_session(session_dir, "default") ~= nil, "the \"default\" snapshot opens")
  local track, insert, plugin = common.instrument()

  local region
  for r in track:playlist():region_list():iter() do region = r end
  common.require(region ~= nil and region:position():samples() == 0 and region:start():samples() == 0,
                 "the recorded region starts the session")
  local first
  for note in ARDOUR.LuaAPI.note_list(region:to_midiregion():model()):iter() do
    local ticks = ticks_of(note:time())
    if first == nil or ticks < first then first = ticks end
  end
  common.require(first ~= nil and first > 0, "the region's first note lies after its start")

  region:trim_front(Temporal.timepos_t.from_ticks(first))
  region:set_position(Temporal.timepos_t(0))
  local length = region:length():samples()
  Session:locations():session_range_location():set(Temporal.timepos_t(0), Temporal.timepos_t(length))
  common.require(region:position():samples() == 0, "the region is moved to the session's start")

  local program = plugin:preset_by_uri(string.format("VST3-P:%s:%04d", plugin:unique_id(), common.SING_EARLY_PROGRAM))
  common.require(program ~= nil and plugin:load_preset(program),
                 "the host applies program " .. common.SING_EARLY_PROGRAM)
  common.settle()
  common.set_value(insert, plugin, "Robot Timing", 1.0)   -- the last choice
  common.expect(insert:signal_latency() == common.SING_EARLY_LATENCY,
                string.format("the instrument reports a latency of %d samples (reports %d)",
                              common.SING_EARLY_LATENCY, insert:signal_latency()))
  common.save("sing-early")
end)
