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
