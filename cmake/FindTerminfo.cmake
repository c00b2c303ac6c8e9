# Finds the terminfo library and its headers, together: the library first
# (tinfo: ncurses' own terminfo part, as Debian splits it; ncursesw or
# ncurses, whole; terminfo and curses: NetBSD's), then term.h in the
# include folder beside that library, so another ncurses installed beside
# the system's is never paired with the system's term.h.
#
#   find_package(Terminfo REQUIRED)
#   target_link_libraries(TARGET PRIVATE Terminfo::Terminfo)
#
# Sets Terminfo_FOUND, Terminfo_LIBRARY and Terminfo_INCLUDE_DIR.

find_library(Terminfo_LIBRARY NAMES tinfo ncursesw ncurses terminfo curses)

if(Terminfo_LIBRARY AND NOT Terminfo_INCLUDE_DIR)
  # <prefix>/lib/libX, <prefix>/lib/<multiarch>/libX: <prefix>/include.
  get_filename_component(dir "${Terminfo_LIBRARY}" DIRECTORY)
  get_filename_component(up "${dir}" DIRECTORY)
  get_filename_component(up2 "${up}" DIRECTORY)
  find_path(Terminfo_INCLUDE_DIR term.h
            HINTS "${up}/include" "${up2}/include"
            PATH_SUFFIXES ncursesw ncurses
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  # A system library (macOS's in the SDK, a sysroot's) has its headers in
  # the system's include folders.
  if(NOT Terminfo_INCLUDE_DIR)
    find_path(Terminfo_INCLUDE_DIR term.h PATH_SUFFIXES ncursesw ncurses)
  endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Terminfo REQUIRED_VARS Terminfo_LIBRARY Terminfo_INCLUDE_DIR)

if(Terminfo_FOUND AND NOT TARGET Terminfo::Terminfo)
  add_library(Terminfo::Terminfo INTERFACE IMPORTED)
  set_target_properties(Terminfo::Terminfo PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Terminfo_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${Terminfo_LIBRARY}")
endif()
mark_as_advanced(Terminfo_LIBRARY Terminfo_INCLUDE_DIR)
