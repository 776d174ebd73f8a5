# Every source folder is globbed, so adding a file needs no edit here.
#   QUILLOX_DSP_SOURCES: engine/ and speech/, headless, no editor code.
#   QUILLOX_APP_SOURCES: core/, family/ and editor/.
#   QUILLOX_VST3_SOURCES: the parts of core/ that talk VST3 itself, built into the VST3 only.

set(QUILLOX_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")

file(GLOB_RECURSE QUILLOX_DSP_SOURCES CONFIGURE_DEPENDS
     "${QUILLOX_SOURCE_ROOT}/engine/*.cpp" "${QUILLOX_SOURCE_ROOT}/speech/*.cpp")
file(GLOB_RECURSE QUILLOX_APP_SOURCES CONFIGURE_DEPENDS
     "${QUILLOX_SOURCE_ROOT}/core/*.cpp" "${QUILLOX_SOURCE_ROOT}/family/*.cpp"
     "${QUILLOX_SOURCE_ROOT}/editor/*.cpp")

set(QUILLOX_VST3_SOURCES "${QUILLOX_SOURCE_ROOT}/core/Vst3HostProgramSync.cpp")
list(REMOVE_ITEM QUILLOX_APP_SOURCES ${QUILLOX_VST3_SOURCES})

set(QUILLOX_ALL_SOURCES ${QUILLOX_DSP_SOURCES} ${QUILLOX_APP_SOURCES})
