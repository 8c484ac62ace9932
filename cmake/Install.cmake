# The package `Zelmo`. All headers go below one directory, where they find each other by the same
# names as in the source tree.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(header_dir ${CMAKE_INSTALL_INCLUDEDIR}/zelmo)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Zelmo)

install(TARGETS Zym ZymSiblings Zelmo EXPORT Zelmo INCLUDES DESTINATION ${header_dir})
install(DIRECTORY src/
  DESTINATION ${header_dir}
  FILES_MATCHING PATTERN *.h
  # These declare what the libraries do not export.
  REGEX "/(Zelmo|ZymSiblings)/Registration\\.h$" EXCLUDE
  PATTERN ControllerConfigGenericIf.h EXCLUDE)

install(EXPORT Zelmo NAMESPACE Zelmo:: FILE ZelmoConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(ZelmoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZelmoConfigVersion.cmake DESTINATION ${package_dir})
