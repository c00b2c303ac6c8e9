# Installing: the programs, their manual pages, the README, and a Debian
# package (cpack -G DEB) or, for a Windows build, a ZIP and an installer
# (cpack -G NSIS).  Every destination is relative to the prefix, so an
# installation can go anywhere.
include(GNUInstallDirs)

# The web build installs its site instead (web/package.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_SOURCE_DIR}/web/package.cmake)
  return()
endif()

set(PACKAGE_MAINTAINER
    "Seed 91d6db29 maintainers <maintainers@users.noreply.c-seed-91d6db29.example>"
    CACHE STRING "Maintainer named in the package")
option(CONSOLE_MAN_PAGES "Generate manual pages with help2man" ON)
option(CONSOLE_CROSS_RUNS_HERE
       "The cross-built programs run on this machine (qemu-user through binfmt)" OFF)

# The programs of this build, each with its manual section and Start-menu
# entry, come from the table (cmake/programs.cmake).
set(installed_programs ${BUILT_PROGRAMS})
list(LENGTH installed_programs program_count)
count_words(${program_count} PROGRAM_COUNT_WORD PROGRAM_COUNT_KOREAN)

set(BIN_DIR ${CMAKE_INSTALL_BINDIR})
set(DOC_DIR ${CMAKE_INSTALL_DOCDIR})
if(WIN32)
  # A Windows folder holds the programs and their README side by side.
  set(BIN_DIR .)
  set(DOC_DIR .)
else()
  # Debian looks for a package's documents under its own name.
  set(DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
endif()

install(TARGETS ${installed_programs} RUNTIME DESTINATION ${BIN_DIR})
if(WIN32)
  # Windows opens a .txt file in Notepad: the README and the licence go as
  # text with CR LF line ends, marked as UTF-8 so every Notepad reads its
  # Korean.  (A Debian package has the licence in its copyright file.)
  string(ASCII 239 187 191 utf8_mark)
  foreach(doc README.md LICENSE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${doc})
    file(READ ${CMAKE_SOURCE_DIR}/${doc} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    get_filename_component(stem ${doc} NAME_WE)
    file(WRITE ${CMAKE_BINARY_DIR}/${stem}.txt "${utf8_mark}${text}")
    install(FILES ${CMAKE_BINARY_DIR}/${stem}.txt DESTINATION ${DOC_DIR})
  endforeach()
else()
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${DOC_DIR})
endif()

# ---- manual pages ----------------------------------------------------------
# help2man runs each built program, so a cross build has none unless its
# programs run here (CONSOLE_CROSS_RUNS_HERE); neither has a sanitizer build, which is for the tests
# and not for installing: its programs may end with a sanitizer's report (the
# C library's own leaks) instead of their help.  That holds as well for a
# sanitizer given in the flags rather than by the project's options.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(make_pages OFF)
if("${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ${CMAKE_EXE_LINKER_FLAGS}"
   MATCHES "-fsanitize=")
  message(STATUS "The flags carry a sanitizer: no manual pages")
elseif(CONSOLE_MAN_PAGES AND (NOT CMAKE_CROSSCOMPILING OR CONSOLE_CROSS_RUNS_HERE)
       AND NOT CONSOLE_SANITIZE
       AND NOT CONSOLE_TSAN)
  if(HELP2MAN AND GZIP)
    set(make_pages ON)
  else()
    message(STATUS "help2man or gzip not found: no manual pages")
  endif()
endif()

# help2man writes its own words (headings, the date) in the language of the
# locale it runs in.  The pages are Korean, so they are made under a Korean
# UTF-8 locale: the system's, or one built into the build tree; without
# either, under C.UTF-8 (English headings, Korean text).
function(choose_man_locale)
  set(MAN_LOCALE C.UTF-8 PARENT_SCOPE)
  set(MAN_LOCPATH "" PARENT_SCOPE)
  set(MAN_LOCALE_FILE "" PARENT_SCOPE)
  execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
  if(locales MATCHES "(^|\n)ko_KR\\.(utf8|UTF-8)(\n|$)")
    set(MAN_LOCALE ko_KR.UTF-8 PARENT_SCOPE)
    return()
  endif()
  find_program(LOCALEDEF localedef)
  if(LOCALEDEF AND EXISTS /usr/share/i18n/locales/ko_KR)
    set(dir ${CMAKE_BINARY_DIR}/man-locale)
    add_custom_command(OUTPUT ${dir}/ko_KR.UTF-8/LC_CTYPE
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${LOCALEDEF} -i ko_KR -f UTF-8 ${dir}/ko_KR.UTF-8
      COMMENT "Korean UTF-8 locale for the manual pages" VERBATIM)
    set(MAN_LOCALE ko_KR.UTF-8 PARENT_SCOPE)
    set(MAN_LOCPATH ${dir} PARENT_SCOPE)
    set(MAN_LOCALE_FILE ${dir}/ko_KR.UTF-8/LC_CTYPE PARENT_SCOPE)
  endif()
endfunction()

function(add_man_page name section)
  set(page ${CMAKE_BINARY_DIR}/man/${name}.${section}.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DSECTION=${section}
            -DOUTPUT=${page} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP}
            -DMAN_LOCALE=${MAN_LOCALE} -DMAN_LOCPATH=${MAN_LOCPATH}
            -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    DEPENDS ${name} ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake ${MAN_LOCALE_FILE}
    COMMENT "Manual page ${name}(${section})" VERBATIM)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  set_property(GLOBAL APPEND PROPERTY MAN_PAGES ${page})
endfunction()

if(make_pages)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
  choose_man_locale()
  foreach(name ${installed_programs})
    add_man_page(${name} ${PROGRAM_${name}_SECTION})
  endforeach()
  get_property(pages GLOBAL PROPERTY MAN_PAGES)
  add_custom_target(man_pages ALL DEPENDS ${pages})
endif()

# ---- Debian package ----------------------------------------------------------
# The date of the release, as a changelog gives it: SOURCE_DATE_EPOCH when
# set (reproducible builds), otherwise the commit that set the version in the
# project() line, otherwise the time CMakeLists.txt was last changed.
function(release_date out)
  set(epoch_given $ENV{SOURCE_DATE_EPOCH})
  if(NOT epoch_given)
    execute_process(COMMAND git log -1 --format=%ct "-G^project\\(.* VERSION "
                            -- CMakeLists.txt
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      file(TIMESTAMP ${CMAKE_SOURCE_DIR}/CMakeLists.txt epoch "%s" UTC)
    endif()
    # string(TIMESTAMP) takes its time from this variable when it is set.
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(${out} "${date}" PARENT_SCOPE)
  if(NOT epoch_given)
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
endfunction()

# The copyright file and a changelog go where Debian expects them.
if(NOT WIN32 AND GZIP)
  set(PACKAGE_NAME ${PROJECT_NAME})
  set(PACKAGE_VERSION ${PROJECT_VERSION})
  release_date(PACKAGE_DATE)
  string(TOLOWER "${PROGRAM_COUNT_WORD}" program_count_word)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in
                 ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright.in
                 ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/debian/copyright
                ${CMAKE_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${DOC_DIR})
endif()

# Values reach cpack exactly as set here, quotes and backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
# ---- Windows installer (cpack -G NSIS, with Debian's nsis) ----------------
# Our own template (cmake/nsis): CMake's stock one makes a 32-bit installer
# that asks for administrator rights.
find_program(MAKENSIS makensis)
if(WIN32 AND MAKENSIS)
  list(APPEND CPACK_GENERATOR NSIS)
endif()
set(CPACK_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/nsis)
set(CPACK_PACKAGE_VENDOR "Seed 91d6db29 maintainers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${PROJECT_NAME})
set(CPACK_NSIS_PACKAGE_NAME "한국어 콘솔 프로그램")
set(CPACK_NSIS_DISPLAY_NAME "한국어 콘솔 프로그램 ${PROJECT_VERSION}")
set(CPACK_NSIS_MENU_FOLDER "한국어 콘솔 프로그램")
set(CPACK_NSIS_README_ENTRY "읽어보기")
set(CPACK_NSIS_UNINSTALL_ENTRY "한국어 콘솔 프로그램 제거")
# Each program's Start-menu entry, named by its row in the table.  The
# installer and the uninstaller look for each program running before they
# change anything; an entry goes when its program has gone.
set(CPACK_NSIS_PROGRAM_ENTRIES "")
set(CPACK_NSIS_DELETE_PROGRAM_ENTRIES "")
set(CPACK_NSIS_RUNNING_CHECKS "")
foreach(name ${installed_programs})
  set(label "${PROGRAM_${name}_START_MENU}")
  string(APPEND CPACK_NSIS_PROGRAM_ENTRIES
         "  CreateShortCut \"\${MENU_FOLDER}\\${label}.lnk\" \"$INSTDIR\\${name}.exe\"\n")
  string(APPEND CPACK_NSIS_DELETE_PROGRAM_ENTRIES
         "  !insertmacro DeleteEntryOfGone \"${name}.exe\" \"${label}\"\n")
  string(APPEND CPACK_NSIS_RUNNING_CHECKS "  !insertmacro NoteIfRunning \"${name}.exe\"\n")
endforeach()
if(WIN32)
  # Each program's icon and version resource; the installer's icon.
  include(${CMAKE_SOURCE_DIR}/cmake/windows/resources.cmake)
  set(CPACK_NSIS_MUI_ICON "${WINDOWS_ICON}")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps works the dependencies out from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROGRAM_COUNT_WORD} small interactive programs for a text terminal, all in Korean:
a cow friendship game, a slot-line game, a number guessing game, a matrix
fill-order viewer with a self-steering worm, five editions of a booking
desk (meeting room, restaurant window seat, rent-a-car), parking guidance,
an address book, a football league table, a member desk and two drills.
.
They show and read UTF-8 on a UTF-8 terminal and CP949 under a CP949,
UHC or EUC-KR locale, and also work on pipes.")
include(CPack)
