# Warnings for all our own targets. GCC 12 at -O2/-O3 reports a false -Wrestrict inside
# libstdc++'s string concatenation ("a" + std::to_string(x), GCC bug 105651): it stays a
# warning there instead of failing the build; every other warning is an error.
set(HS_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND HS_WARNINGS -Wno-error=restrict)
endif()

# hs_library(NAME DIR DEPS...): a static library of every .cpp under DIR.
function(hs_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # Nothing written here yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    target_compile_definitions(${name} INTERFACE HS_ASSETS_DIR="${HS_ASSETS_DIR}")
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_compile_options(${name} PRIVATE ${HS_WARNINGS})
  target_compile_definitions(${name} PUBLIC HS_ASSETS_DIR="${HS_ASSETS_DIR}")
endfunction()

# hs_test(NAME DIR DEPS...): one GoogleTest executable of every .cpp under DIR.
function(hs_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${HS_WARNINGS})
  # Every case has a name of its own; the value printed after it is only a byte dump.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
