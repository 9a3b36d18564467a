# The web build (emscripten): the libraries come from HS_WEB_PREFIX, where scripts/web
# built them from Debian's sources, as plain static libraries with the target names the
# desktop's find_package gives.
set(HS_WEB_PREFIX "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Libraries built for the web")
set(_inc ${HS_WEB_PREFIX}/include ${HS_WEB_PREFIX}/include/SDL2)
function(hs_web_lib target file)
  if(NOT EXISTS ${HS_WEB_PREFIX}/lib/${file})
    message(FATAL_ERROR "${HS_WEB_PREFIX}/lib/${file} is missing: run scripts/web")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${HS_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${_inc}" INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
hs_web_lib(SDL2::SDL2 libSDL2.a)
hs_web_lib(hs_web_freetype libfreetype.a ZLIB::ZLIB)
hs_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 hs_web_freetype)
hs_web_lib(ZLIB::ZLIB libz.a)
hs_web_lib(PNG::PNG libpng16.a ZLIB::ZLIB)
hs_web_lib(box2d::box2d libbox2d.a)
hs_web_lib(fmt::fmt libfmt.a)
hs_web_lib(spdlog::spdlog libspdlog.a fmt::fmt)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_COMPILE_DEFINITIONS SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HS_WEB_PREFIX}/include)
# The game catches its own exceptions (JSON parse errors, file system errors).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
# Type identity by name, as on the desktop: a type's type_info may exist more than once
# in the module (std::any holding a procedure pointer failed its cast by address).
add_compile_definitions(_LIBCPP_TYPEINFO_COMPARISON_IMPLEMENTATION=2)
add_link_options(-fexceptions)
# emscripten's libc++ keeps <coroutine> under experimental/.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
