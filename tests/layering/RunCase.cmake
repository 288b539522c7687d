# Runs one layering case: copies the fixture tree (base/), lays the case's files over it,
# configures it with the project's check (cmake/LinkOrder.cmake) and expects the configure to
# fail with the case's message (expect.txt, a regular expression). The case "base" expects a
# clean configure.
#   cmake -DCASE=<name> -DFIXTURES=<this folder> -DCHECK=<LinkOrder.cmake> -DWORK=<scratch> -P RunCase.cmake

set(tree ${WORK}/${CASE})
file(REMOVE_RECURSE ${tree})
file(COPY ${FIXTURES}/base/ DESTINATION ${tree}/src)
if(NOT CASE STREQUAL "base")
  # Each file is copied over the base's one whatever their times: file(COPY) would pass over a
  # file whose time equals the one it replaces, as in a fresh checkout.
  file(GLOB_RECURSE overlay RELATIVE ${FIXTURES}/${CASE} ${FIXTURES}/${CASE}/*)
  foreach(f ${overlay})
    if(NOT f STREQUAL "expect.txt")
      get_filename_component(dir ${tree}/src/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(COPY_FILE ${FIXTURES}/${CASE}/${f} ${tree}/src/${f})
    endif()
  endforeach()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${tree}/src -B ${tree}/build -DQS_LINK_ORDER=${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")

if(CASE STREQUAL "base")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The unbroken fixture should configure, but:\n${all}")
  endif()
  return()
endif()
file(READ ${FIXTURES}/${CASE}/expect.txt expected)
string(STRIP "${expected}" expected)
if(result EQUAL 0)
  message(FATAL_ERROR "The fixture '${CASE}' breaks the order, yet it configured:\n${all}")
endif()
if(NOT all MATCHES "${expected}")
  message(FATAL_ERROR "The fixture '${CASE}' failed, but without \"${expected}\":\n${all}")
endif()
