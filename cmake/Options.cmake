# `zelmo_options`: how every target of this project is compiled. Users of the package get none of it.
add_library(zelmo_options INTERFACE)

target_compile_options(zelmo_options INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion
  $<$<BOOL:${ZELMO_WERROR}>:-Werror>)

# The x87 unit keeps excess precision, so a value could differ from its own stored copy.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86_64)$")
  target_compile_options(zelmo_options INTERFACE -msse2 -mfpmath=sse)
endif()

if(ZELMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZELMO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  target_compile_options(zelmo_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(zelmo_options INTERFACE -fsanitize=fuzzer-no-link)
  set(ZELMO_SANITIZE ON)
endif()

if(ZELMO_SANITIZE)
  target_compile_options(zelmo_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(zelmo_options INTERFACE -fsanitize=address,undefined)
endif()
