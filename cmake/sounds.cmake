# Music and UI sounds are synthesised by tools/sfxgen at build time into Assets/Res: a minute of
# 44.1 kHz stereo is about 10 MB, too much to keep in git. They are made again whenever a file is
# missing or older than the generator. Debian's own python3 is the one with python3-numpy.
find_program(HS_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT HS_PYTHON3)
  find_program(HS_PYTHON3 NAMES python3 REQUIRED)
endif()
set(HS_SFXGEN ${CMAKE_SOURCE_DIR}/tools/sfxgen/sfxgen.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HS_SFXGEN})
execute_process(COMMAND ${HS_PYTHON3} ${HS_SFXGEN} --list
  OUTPUT_VARIABLE hs_sound_files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" hs_sound_files "${hs_sound_files}")
list(TRANSFORM hs_sound_files PREPEND ${CMAKE_SOURCE_DIR}/)
add_custom_command(OUTPUT ${hs_sound_files}
  COMMAND ${HS_PYTHON3} ${HS_SFXGEN} --out-root ${CMAKE_SOURCE_DIR} --jobs ${HS_COMPILE_JOBS}
  DEPENDS ${HS_SFXGEN}
  COMMENT "sfxgen: music loops and UI sounds"
  VERBATIM)
add_custom_target(hs_sounds ALL DEPENDS ${hs_sound_files})
# Everything that runs the game links the platform layer, so it waits for the sounds.
add_dependencies(hs_platform hs_sounds)
