# The package `Zelmo`. All headers go below one directory, where they find each other by the same
# names as in the source tree.
include(GNUInstallDirs)

set(header_dir ${CMAKE_INSTALL_INCLUDEDIR}/zelmo)

install(TARGETS Zym ZymSiblings Zelmo EXPORT Zelmo INCLUDES DESTINATION ${header_dir})
install(DIRECTORY zym/include/ include/ entity type genericif attrlog siblings
  DESTINATION ${header_dir}
  FILES_MATCHING PATTERN *.h)
install(EXPORT Zelmo
  NAMESPACE Zelmo::
  FILE ZelmoConfig.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zelmo)
