# Warning and sanitizer flags for the project's own targets.
# qs_target_defaults(<target>) gives a target our warnings; sanitizers apply to everything
# built in this tree so that tests, the app and the libraries agree on their runtime.

if(QS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QS_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

function(qs_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports std::string's operator+ as an overlapping copy at -O3 (a known false alarm).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${QS_ROOT})
endfunction()

# qs_library(<name> SOURCES ... LIBS ...): a static library of our own code.
function(qs_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  qs_target_defaults(${name})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# Adds a subfolder when it has a CMakeLists.txt (modules appear as they are written).
macro(qs_add_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# Every library of ours that exists, lowest layer first (for the app and the tests).
set(QS_ALL_LIBRARIES engine_core engine_platform engine_dsp engine_audio engine_render engine_ui engine_video
    qs_workspace qs_library qs_effects qs_recording qs_sequencer qs_timeline qs_shell)

# qs_tool(<name> SOURCES ... LIBS ...): a generator program that the build runs. It is always
# built optimised and without sanitizers, so that it runs fast in every configuration; it links
# only system libraries, never our sanitized ones.
function(qs_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS "")
  set_property(TARGET ${name} PROPERTY LINK_OPTIONS "")
  qs_target_defaults(${name})
  target_compile_options(${name} PRIVATE -O2)
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()
