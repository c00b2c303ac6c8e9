# What some systems need beside the compiler's defaults.

if(NOT WIN32 AND NOT EMSCRIPTEN)
  include(CheckCXXSourceCompiles)
  include(CheckTypeSize)
  # GCC turns a one-byte atomic exchange into a call to libatomic on some
  # processors (riscv64), and nothing links that library by itself.
  set(atomic_use [[
#include <atomic>
std::atomic<bool> flag{true};
std::atomic<long long> wide{0};
int main() { return flag.exchange(false) + static_cast<int>(wide.exchange(1)); }
]])
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("${atomic_use}" CONSOLE_ATOMIC_BUILTIN)
  if(NOT CONSOLE_ATOMIC_BUILTIN)
    set(CMAKE_REQUIRED_LIBRARIES atomic)
    check_cxx_source_compiles("${atomic_use}" CONSOLE_ATOMIC_IN_LIBATOMIC)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(NOT CONSOLE_ATOMIC_IN_LIBATOMIC)
      message(FATAL_ERROR "std::atomic links neither by itself nor with libatomic")
    endif()
    link_libraries(atomic)
  endif()

  # A 32-bit glibc keeps time_t and file offsets 32 bits wide unless asked:
  # the clock would stop at 2038 and book.txt at 2 GiB.
  check_type_size(time_t CONSOLE_TIME_T_SIZE LANGUAGE CXX)
  if(CONSOLE_TIME_T_SIZE EQUAL 4)
    set(CMAKE_REQUIRED_DEFINITIONS -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64)
    check_type_size(time_t CONSOLE_TIME_T_SIZE_64 LANGUAGE CXX)
    unset(CMAKE_REQUIRED_DEFINITIONS)
    if(CONSOLE_TIME_T_SIZE_64 EQUAL 8)
      add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)
    endif()
  endif()
  unset(CMAKE_REQUIRED_QUIET)
endif()
