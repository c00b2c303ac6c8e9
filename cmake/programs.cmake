# The programs: one row each, and every list of programs is made from here
# (the build, install, manual pages, the package's description, the Start
# menu, the web site and its index, the tests that cover every program and
# the README's table, which a test holds to this one).  A new program is its
# folder plus one row.
#
#   program(NAME FOLDER SOURCES SECTION START_MENU SUMMARY)
#     NAME        the executable, bin/NAME
#     FOLDER      its folder, whose CMakeLists.txt calls add_program(NAME)
#     SOURCES     the executable's own sources in that folder, the one with
#                 main() first ("main.cpp;more.cpp")
#     SECTION     its manual page's section: 6 for a game, 1 otherwise
#     START_MENU  its entry in the Windows Start menu
#     SUMMARY     what it is, in a line, for the README's table
#
# The order is the web index's.
set(ALL_PROGRAMS)

function(program name folder sources section start_menu summary)
  set(ALL_PROGRAMS ${ALL_PROGRAMS} ${name} PARENT_SCOPE)
  set(PROGRAM_${name}_FOLDER "${folder}" PARENT_SCOPE)
  set(PROGRAM_${name}_SOURCES "${sources}" PARENT_SCOPE)
  set(PROGRAM_${name}_SECTION "${section}" PARENT_SCOPE)
  set(PROGRAM_${name}_START_MENU "${start_menu}" PARENT_SCOPE)
  set(PROGRAM_${name}_SUMMARY "${summary}" PARENT_SCOPE)
endfunction()

# name        folder       sources               section  Start menu  summary
program(guessnum smalldrills guessnum_main.cpp 6 "숫자 맞히기" "guess the hidden number from 1 to 30 with higher/lower hints")
program(strcompare smalldrills strcompare_main.cpp 1 "문자열 비교 연습" "compares two typed lines byte by byte and names the greater one")
program(drills drills main.cpp 1 "급여 나누기와 별 찍기" "breaks a salary down into notes and coins, then prints seven star patterns of a typed size")
program(meetroom reservation meetroom_main.cpp 1 "회의실 예약" "meeting-room booking: member registry, login, month calendar with booked days marked, booking and per-day inquiry; waits for Enter after 0")
program(windowseat reservation windowseat_main.cpp 1 "레스토랑 창가석 예약" "restaurant window-seat booking (year and month typed as \"2024,5\") with a free-coffee draw (menu item 5)")
program(windowseat7 reservation windowseat7_main.cpp 1 "레스토랑 창가석 예약 (7이면 당첨)" "`windowseat` with the coffee draw announcing \"7이면 당첨\"")
program(meetroom2 reservation meetroom2_main.cpp 1 "회의실 예약 (개정판)" "revised meeting-room booking: register-only registry, duplicate numbers allowed, inquiry counts the booked days of a month")
program(rentcar reservation rentcar_main.cpp 1 "렌터카 예약" "rent-a-car booking: six members, numbers up to 99999, each login sees only its own bookings")
program(cowfriend cowfriend main.cpp 6 "소와 친해지기" "dialogue game on a 100×32 terminal: name the player, answer four questions, and the cow's affinity picks one of five ending pictures")
program(parkguide parkguide main.cpp 1 "주차 안내" "parking guidance for a three-floor car park, with entry times and parking periods")
program(addrbook addrbook main.cpp 1 "주소록 입력" "address book entry that checks phone numbers and e-mail addresses and appends the entries to `book.txt`")
program(leaguetable leaguetable main.cpp 1 "EPL 순위표" "the six-club EPL table, sortable by points, wins or goals, with the four UCL qualifiers")
program(memberdesk memberdesk main.cpp 1 "회원 관리" "an in-memory member desk: join, list all, look up by ID or name, and change a member's details")
program(matrixfill matrixfill main.cpp 6 "행렬 채우기와 지렁이" "shows, cell by cell, the order in which seven methods fill an N×N matrix, and runs a worm that steers itself towards random targets")
program(slotline slotline main.cpp 6 "슬롯 게임" "slot-line game: stop five scrolling columns of digits with the space bar; the middle row is scored (two threads)")

# ---- made from the table ---------------------------------------------------

# The executable NAME from its row's sources, linked to the console; its
# folder links the rest.
function(add_program name)
  add_executable(${name} ${PROGRAM_${name}_SOURCES})
  target_link_libraries(${name} PRIVATE console)
endfunction()

# A count as a word, in English and as Korean counts things ("열다섯 개"),
# for the texts that name how many programs there are.
function(count_words count english korean)
  set(en One Two Three Four Five Six Seven Eight Nine Ten Eleven Twelve Thirteen
         Fourteen Fifteen Sixteen Seventeen Eighteen Nineteen Twenty)
  set(ko 한 두 세 네 다섯 여섯 일곱 여덟 아홉 열 열한 열두 열세 열네 열다섯 열여섯
         열일곱 열여덟 열아홉 스무)
  if(count GREATER 0 AND count LESS_EQUAL 20)
    math(EXPR i "${count} - 1")
    list(GET en ${i} e)
    list(GET ko ${i} k)
  else()
    set(e ${count})
    set(k ${count})
  endif()
  set(${english} "${e}" PARENT_SCOPE)
  set(${korean} "${k}" PARENT_SCOPE)
endfunction()

# Text for a JSON string.
function(json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# BUILT_PROGRAMS: the programs whose folders this build takes, in the
# table's order; and for the tests, <build>/programs.json, which lists them
# with their rows (the folder as a full path).
function(write_program_list)
  set(built)
  set(entries "")
  foreach(name ${ALL_PROGRAMS})
    if(NOT TARGET ${name})
      continue()
    endif()
    list(APPEND built ${name})
    # (Strings, not lists: a summary may hold a semicolon.)
    set(fields "")
    foreach(field NAME FOLDER SOURCES SECTION START_MENU SUMMARY)
      string(TOLOWER ${field} key)
      if(field STREQUAL NAME)
        set(value ${name})
      elseif(field STREQUAL FOLDER)
        set(value ${CMAKE_SOURCE_DIR}/${PROGRAM_${name}_FOLDER})
      else()
        set(value "${PROGRAM_${name}_${field}}")
      endif()
      json_string(value "${value}")
      if(fields)
        string(APPEND fields ", ")
      endif()
      string(APPEND fields "\"${key}\": ${value}")
    endforeach()
    if(entries)
      string(APPEND entries ",\n")
    endif()
    string(APPEND entries "  {${fields}}")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.json CONTENT "[\n${entries}\n]\n" @ONLY)
  set(BUILT_PROGRAMS ${built} PARENT_SCOPE)
endfunction()

# <build>/programs.md: the README's table of the programs as the table
# says it should be (every program, whatever this build takes).
function(write_readme_table)
  set(rows "| Program | Windows Start menu | What it is |\n|---|---|---|\n")
  foreach(name ${ALL_PROGRAMS})
    string(APPEND rows "| `${name}` | ${PROGRAM_${name}_START_MENU} | ${PROGRAM_${name}_SUMMARY} |\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.md CONTENT "${rows}" @ONLY)
endfunction()
