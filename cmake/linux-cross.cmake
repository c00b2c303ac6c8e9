# Linux on another processor, with Debian's cross compilers (g++-TRIPLET)
# and that processor's libraries installed beside this machine's own
# (multiarch: dpkg --add-architecture ARCH):
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake \
#         -DCROSS_TRIPLET=aarch64-linux-gnu
#
# With qemu-user's binfmt the kernel runs the programs as this machine's
# own, so the tests run too (test.sh's cross stage).
set(CMAKE_SYSTEM_NAME Linux)
set(CROSS_TRIPLET "" CACHE STRING "GNU triplet of the target (aarch64-linux-gnu, ...)")
if(NOT CROSS_TRIPLET)
  message(FATAL_ERROR "linux-cross.cmake: set CROSS_TRIPLET, e.g. -DCROSS_TRIPLET=aarch64-linux-gnu")
endif()
# The checks CMake compiles read this file again: they need the triplet too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${CROSS_TRIPLET}")
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CROSS_TRIPLET})

# The Debian architecture the package is for.
set(deb_arches aarch64-linux-gnu=arm64 arm-linux-gnueabihf=armhf arm-linux-gnueabi=armel
    i686-linux-gnu=i386 s390x-linux-gnu=s390x riscv64-linux-gnu=riscv64
    powerpc64le-linux-gnu=ppc64el mips64el-linux-gnuabi64=mips64el)
foreach(pair ${deb_arches})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 triplet)
  if(triplet STREQUAL CROSS_TRIPLET)
    list(GET pair 1 CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  endif()
endforeach()

# CROSS_LIBS: a folder holding the target's library packages unpacked
# (dpkg -x), for a processor whose packages cannot be installed beside
# this machine's own (multiarch needs the very same C library version on
# both).  The build finds the libraries and headers there, and the
# programs run with the C library of the cross compiler's own packages
# (/usr/TRIPLET/lib) and those libraries: their loader and search path
# name those folders, so qemu-user runs them as they are.  For testing
# only: such programs are for this machine alone.
set(CROSS_LIBS "" CACHE PATH "Unpacked library packages of the target (dpkg -x)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_LIBS)
if(CROSS_LIBS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CROSS_LIBS})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  file(GLOB loader /usr/${CROSS_TRIPLET}/lib/ld-linux*.so.* /usr/${CROSS_TRIPLET}/lib/ld64.so.*)
  list(GET loader 0 loader)
  # DT_RPATH (not RUNPATH): it also serves the libraries' own needs
  # (libstdc++ needs libgcc_s).
  set(CMAKE_EXE_LINKER_FLAGS_INIT
      "-Wl,--dynamic-linker=${loader} -Wl,--disable-new-dtags -Wl,-rpath,/usr/${CROSS_TRIPLET}/lib:${CROSS_LIBS}/lib/${CROSS_TRIPLET}:${CROSS_LIBS}/usr/lib/${CROSS_TRIPLET}")
endif()
