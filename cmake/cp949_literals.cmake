# String and character literals are CP949 in every build.  GCC makes them
# so itself (-fexec-charset=CP949, through the system's iconv).  Clang (the
# compiler of macOS, the BSDs and Emscripten) takes only UTF-8 there, so for
# it the build compiles copies of the sources, made in <build>/cp949/ on the
# build machine by cp949_literals.py, in which the non-ASCII characters of
# ordinary literals are CP949 octal escapes.  Every copy starts with #line,
# so messages and debuggers show the real file and line.
#
# include() this before the targets are made, and call
# cp949_literals_convert(ROOT) after the last one: the targets then compile
# their sources under ROOT from the copies, and include the copies of the
# headers.

include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fexec-charset=CP949 CONSOLE_COMPILER_MAKES_CP949)
if(CONSOLE_COMPILER_MAKES_CP949)
  set(convert_by_default OFF)
else()
  set(convert_by_default ON)
endif()
option(CONSOLE_CONVERT_LITERALS
       "Compile copies of the sources with CP949 escapes in their literals"
       ${convert_by_default})

if(CONSOLE_CONVERT_LITERALS)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  # The check against GCC (cp949_literals_check.py) reads the commands.
  set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
else()
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP949)
endif()

set(CP949_CONVERTER ${CMAKE_CURRENT_LIST_DIR}/cp949_literals.py)
set(CP949_CHECK ${CMAKE_CURRENT_LIST_DIR}/cp949_literals_check.py)
set(CP949_TEST ${CMAKE_CURRENT_LIST_DIR}/cp949_literals_test.py)
set(CP949_COPIES ${CMAKE_BINARY_DIR}/cp949)

# Every target made in DIR and the directories below it.
function(cp949_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    cp949_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A path of the source tree (not of a build directory inside it), and where
# its copy goes.
function(cp949_copy_of path root out)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE in_build)
  cmake_path(IS_PREFIX root "${path}" NORMALIZE in_root)
  set(${out} "" PARENT_SCOPE)
  if(in_root AND NOT in_build)
    file(RELATIVE_PATH rel ${root} ${path})
    cmake_path(APPEND CP949_COPIES ${rel} OUTPUT_VARIABLE copy)
    set(${out} ${copy} PARENT_SCOPE)
  endif()
endfunction()

# The include directories of a target's property, those of the source tree
# turned into their copies; the directories of the tree go to DIRS_OUT.
function(cp949_include_dirs target property root dirs_out)
  get_target_property(dirs ${target} ${property})
  if(NOT dirs)
    set(${dirs_out} "" PARENT_SCOPE)
    return()
  endif()
  set(mapped "")
  set(tree_dirs "")
  foreach(dir ${dirs})
    cmake_path(NORMAL_PATH dir)
    cp949_copy_of("${dir}" ${root} copy)
    if(copy)
      list(APPEND mapped ${copy})
      list(APPEND tree_dirs ${dir})
    else()
      list(APPEND mapped ${dir})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES ${property} "${mapped}")
  set(${dirs_out} ${tree_dirs} PARENT_SCOPE)
endfunction()

function(cp949_literals_convert root)
  # The converter's own test, in every build with tests.
  if(BUILD_TESTING AND Python3_Interpreter_FOUND)
    add_test(NAME cp949_literals_test COMMAND ${Python3_EXECUTABLE} ${CP949_TEST})
  endif()
  if(NOT CONSOLE_CONVERT_LITERALS)
    return()
  endif()
  cmake_path(NORMAL_PATH root)
  cp949_targets_below(${CMAKE_CURRENT_SOURCE_DIR} targets)
  set(files "")
  set(header_dirs "")
  set(converted_targets "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(new_sources "")
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} NORMALIZE OUTPUT_VARIABLE path)
      cp949_copy_of("${path}" ${root} copy)
      if(NOT copy OR NOT path MATCHES "\\.(cpp|cc|cxx|h|hpp)$")
        list(APPEND new_sources ${source})
        continue()
      endif()
      list(APPEND new_sources ${copy})
      list(APPEND files ${path})
      cmake_path(GET path PARENT_PATH dir)
      list(APPEND header_dirs ${dir})
      # Settings made for the one source (its defines) go with its copy.
      foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
        get_source_file_property(value ${path} DIRECTORY ${target_dir} ${property})
        if(value)
          set_source_files_properties(${copy} DIRECTORY ${target_dir}
                                      PROPERTIES ${property} "${value}")
        endif()
      endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES SOURCES "${new_sources}")
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      cp949_include_dirs(${target} ${property} ${root} dirs)
      list(APPEND header_dirs ${dirs})
    endforeach()
    list(APPEND converted_targets ${target})
  endforeach()

  # Every header beside a source or in an include directory is copied, so
  # an #include finds the copy wherever it looks.
  list(REMOVE_DUPLICATES header_dirs)
  foreach(dir ${header_dirs})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.hpp)
    list(APPEND files ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)

  set(copies "")
  foreach(path ${files})
    cp949_copy_of("${path}" ${root} copy)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${Python3_EXECUTABLE} ${CP949_CONVERTER} ${path} ${copy}
      DEPENDS ${path} ${CP949_CONVERTER}
      COMMENT "CP949 literals: ${path}" VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  set_source_files_properties(${copies} PROPERTIES GENERATED TRUE)
  add_custom_target(cp949_literals DEPENDS ${copies})
  foreach(target ${converted_targets})
    add_dependencies(${target} cp949_literals)
  endforeach()

  # The texts must be those of a GCC build: checked where the machine has
  # GCC (skipped where it has none).
  if(BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME cp949_literals_check
             COMMAND ${Python3_EXECUTABLE} ${CP949_CHECK} ${CMAKE_BINARY_DIR} ${root})
    set_tests_properties(cp949_literals_check PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  endif()
endfunction()
