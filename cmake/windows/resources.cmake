# Windows resources for every program: the project's icon, drawn at build
# time by icon.py, and a version resource (product name, version from the
# project() line, the program's summary as its description, the licence),
# which Windows shows in Properties, Task Manager and the Start menu.
# Included by install.cmake in a Windows build, for the programs it
# installs, once the package's names are set; windres comes with MinGW-w64
# (CMAKE_RC_COMPILER).  WINDOWS_ICON names the icon for the installer.
#
# The resources are compiled by a command of their own and linked as an
# object, not as an RC source of the targets: the directories' compile
# options (-Wall, -fexec-charset) are the C++ compiler's, not windres's.

# The one-line summary a program's --help gives (its ProgramHelp's
# .summary), read from the program's sources.
function(program_summary name out)
  get_target_property(dir ${name} SOURCE_DIR)
  get_target_property(sources ${name} SOURCES)
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${dir}/${source})
    endif()
    if(EXISTS ${source})
      file(STRINGS ${source} line ENCODING UTF-8 REGEX "\\.summary = \"")
      if(line)
        string(REGEX REPLACE ".*\\.summary = \"([^\"]*)\".*" "\\1" summary "${line}")
        set(${out} "${summary}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "${name}: no .summary in its sources, for its version resource")
endfunction()

if(NOT CMAKE_RC_COMPILER)
  find_program(CMAKE_RC_COMPILER NAMES windres ${CMAKE_CXX_COMPILER_TARGET}-windres)
endif()
find_package(Python3 COMPONENTS Interpreter)
if(NOT CMAKE_RC_COMPILER OR NOT Python3_Interpreter_FOUND)
  message(STATUS "windres or Python 3 not found: the programs carry no icon or version")
  set(WINDOWS_ICON "")
  return()
endif()

set(WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows/programs.ico)
add_custom_command(OUTPUT ${WINDOWS_ICON}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/windows/icon.py ${WINDOWS_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/windows/icon.py
  COMMENT "The programs' icon" VERBATIM)

# The copyright line of the licence, and its name.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE licence_lines)
list(GET licence_lines 0 licence_name)
list(FILTER licence_lines INCLUDE REGEX "^Copyright ")
list(GET licence_lines 0 copyright)

set(RC_ICON ${WINDOWS_ICON})
set(RC_PRODUCT "${CPACK_NSIS_PACKAGE_NAME}")
set(RC_COMPANY "${CPACK_PACKAGE_VENDOR}")
set(RC_VERSION ${PROJECT_VERSION})
set(RC_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(RC_COPYRIGHT "${copyright}. ${licence_name}")
set(resource_objects)
foreach(name ${installed_programs})
  set(RC_NAME ${name})
  program_summary(${name} RC_DESCRIPTION)
  # A double quote in a resource string is written twice.
  string(REPLACE "\"" "\"\"" RC_DESCRIPTION "${RC_DESCRIPTION}")
  set(rc ${CMAKE_BINARY_DIR}/windows/${name}.rc)
  set(object ${CMAKE_BINARY_DIR}/windows/${name}.res.o)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${rc} -o ${object}
    DEPENDS ${rc} ${WINDOWS_ICON}
    COMMENT "Resources of ${name}.exe" VERBATIM)
  target_link_libraries(${name} PRIVATE ${object})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${object})
  list(APPEND resource_objects ${object})
endforeach()
add_custom_target(windows_resources DEPENDS ${resource_objects})
foreach(name ${installed_programs})
  add_dependencies(${name} windows_resources)
endforeach()

# The resources read back from each built .exe.
if(BUILD_TESTING AND Python3_Interpreter_FOUND)
  add_test(NAME windows_resources_e2e
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/windows_resources_e2e.py)
  list(JOIN installed_programs "\\;" program_list)
  set_tests_properties(windows_resources_e2e PROPERTIES TIMEOUT 300 ENVIRONMENT
    "${E2E_ENV};PRODUCT_NAME=${RC_PRODUCT};PROJECT_VERSION=${PROJECT_VERSION};PROGRAMS=${program_list};LICENSE_FILE=${CMAKE_SOURCE_DIR}/LICENSE")
endif()
