# The component folders link one way: each library links only the engine and the components
# before it in the order that the README's layout table writes (lowest first), and its sources
# include headers of no later component. A call against the order goes through an interface
# declared in the lower folder that app/ wires. This check runs at every configure, so a link or
# include against the order fails the build before anything compiles.

function(qs_check_link_order)
  file(STRINGS ${QS_ROOT}/README.md rows REGEX "^\\| `[a-z]+/` \\|")
  set(order "")
  foreach(row ${rows})
    string(REGEX REPLACE "^\\| `([a-z]+)/` \\|.*" "\\1" folder "${row}")
    if(TARGET qs_${folder})
      list(APPEND order ${folder})
    endif()
  endforeach()

  set(problems "")
  # Every component library needs its place in the table, or nothing would check it.
  foreach(lib ${QS_ALL_LIBRARIES})
    if(TARGET ${lib} AND lib MATCHES "^qs_(.+)$" AND NOT CMAKE_MATCH_1 IN_LIST order)
      list(APPEND problems "${lib} has no row `${CMAKE_MATCH_1}/` in the README's layout table")
    endif()
  endforeach()
  set(below "")
  foreach(folder ${order})
    # Links: engine libraries, third-party targets and components already passed.
    get_target_property(links qs_${folder} LINK_LIBRARIES)
    if(links)
      foreach(lib ${links})
        if(lib MATCHES "^qs_(.+)$")
          if(NOT CMAKE_MATCH_1 IN_LIST below)
            list(APPEND problems "qs_${folder} links ${lib}, a later (higher) folder of the layout table")
          endif()
        endif()
      endforeach()
    endif()
    # Includes: a header of a component folder that comes later is an upward call.
    file(GLOB sources ${QS_ROOT}/${folder}/*.h ${QS_ROOT}/${folder}/*.cpp)
    foreach(source ${sources})
      file(STRINGS ${source} includes REGEX "^#include \"[a-z]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" used "${line}")
        if(used IN_LIST order AND NOT used IN_LIST below AND NOT used STREQUAL folder)
          file(RELATIVE_PATH shown ${QS_ROOT} ${source})
          list(APPEND problems "${shown} includes from ${used}/, a later (higher) folder than ${folder}/ in the layout table")
        endif()
      endforeach()
    endforeach()
    list(APPEND below ${folder})
  endforeach()

  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The component folders must link one way (lowest first: ${order}):\n  ${text}")
  endif()
  message(STATUS "Component link order: ${order}")
endfunction()
