# Writes one program's manual page from its own --help and --version with
# help2man, then compresses it as Debian wants (gzip -9n: no name, no time).
# Run at build time:
#   cmake -DPROGRAM=path -DSECTION=1 -DOUTPUT=dir/name.1.gz -DHELP2MAN=path
#         -DGZIP=path -DMAN_LOCALE=ko_KR.UTF-8 [-DMAN_LOCPATH=dir] -P manpage.cmake
# MAN_LOCALE decides the language of help2man's own words (headings, date)
# and the locale the program runs in; any UTF-8 locale makes a UTF-8 page.
foreach(var PROGRAM SECTION OUTPUT HELP2MAN GZIP MAN_LOCALE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "manpage.cmake: ${var} is not set")
  endif()
endforeach()

set(env LC_ALL=${MAN_LOCALE})
if(MAN_LOCPATH)
  list(APPEND env LOCPATH=${MAN_LOCPATH})
endif()

# The page's one-line description (its NAME entry) is the summary line that
# --help prints right under the usage line.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()
if(NOT help MATCHES "^[^\n]*\n([^\n]+)\n")
  message(FATAL_ERROR "${PROGRAM} --help has no summary line")
endif()
set(summary "${CMAKE_MATCH_1}")

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
# It goes in through an include file: help2man reads those in the page's
# encoding, while its --name option would be taken for Latin-1.
# The section is named as help2man names it in the locale's language.
get_filename_component(name "${PROGRAM}" NAME)
set(name_heading NAME)
if(MAN_LOCALE MATCHES "^ko")
  set(name_heading "이름")
endif()
file(WRITE "${page}.h2m" "[${name_heading}]\n${name} \\- ${summary}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env}
                        ${HELP2MAN} --no-info --locale=${MAN_LOCALE}
                        --section=${SECTION} --include=${page}.h2m
                        --output=${page} ${PROGRAM}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${page}")
endif()
