# zelmo_add_library(<name> [sources...] DIRECTORIES directories...)
#
# A shared library of the listed sources, linked first and in their order, and of every other
# source below the directories.
function(zelmo_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" DIRECTORIES)
  list(TRANSFORM arg_DIRECTORIES APPEND /*.cpp OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${patterns})
  set(sources ${arg_UNPARSED_ARGUMENTS} ${found})
  list(REMOVE_DUPLICATES sources)

  add_library(${name} SHARED ${sources})
  add_library(Zelmo::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INTERPROCEDURAL_OPTIMIZATION OFF # It would reorder section .zym.type.
    INSTALL_RPATH $ORIGIN)
  target_link_libraries(${name} PRIVATE zelmo_options)

  # Calls within a library are direct.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)

  # Descriptors stay registered after dlclose(), so their code has to stay mapped.
  target_link_options(${name} PRIVATE LINKER:-z,nodelete)

  # No symbol is left undefined, unless a sanitizer expects its runtime from the program.
  if(NOT ZELMO_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(${name} PRIVATE LINKER:-z,defs)
  endif()
endfunction()

zelmo_add_library(Zym DIRECTORIES src/Zym src/ZymModel)
target_compile_features(Zym PUBLIC cxx_std_20)
target_include_directories(Zym PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)

zelmo_add_library(ZymSiblings DIRECTORIES src/ZymSiblings)
target_link_libraries(ZymSiblings PUBLIC Zym)

# The link order is the order of the type names in section .zym.type.
zelmo_add_library(Zelmo src/ZelmoSlot.cpp src/ZelmoController.cpp DIRECTORIES src/Zelmo)
target_link_libraries(Zelmo PUBLIC ZymSiblings)

# Loading the library is what registers its types. A program that finds them by name alone uses
# none of its symbols, and a linker that defaults to --as-needed would drop it.
target_link_options(Zelmo INTERFACE
  LINKER:--push-state,--no-as-needed,$<TARGET_FILE:Zelmo::Zelmo>,--pop-state)
