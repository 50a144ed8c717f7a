# What "cmake --install" puts in the prefix: the libraries, their public
# headers under include/nestora, the CMake package (find_package(Nestora)
# gives Nestora::Control and Nestora::Qt) and nestora.pc for pkg-config.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(NESTORA_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/nestora)
set(NESTORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Nestora)

# Target, then its name in the package. Every library a host links goes;
# the control and the widget are archives, the platform shared libraries.
set(nestora_installed
  nestora_winapi WinApi
  nestora_shellapi ShellApi
  nestora_rtl Rtl
  nestora_vcl Vcl
  nestora_vcl_headless Headless
  nestora_vcl_qt QtBackEnd
  nestora_shell Shell
  nestora_control Control
  nestora_qt_widget Qt)

set(targets)
set(header_dirs)
while(nestora_installed)
  list(POP_FRONT nestora_installed target name)
  list(APPEND targets ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  # A target's public include folders are its public headers; in the
  # package they are all one folder.
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(build_dirs)
  foreach(dir IN LISTS dirs)
    list(APPEND build_dirs "$<BUILD_INTERFACE:${dir}>")
    list(APPEND header_dirs ${dir})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${build_dirs}")
endwhile()

install(TARGETS ${targets}
  EXPORT NestoraTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${NESTORA_INCLUDE_DIR})
list(REMOVE_DUPLICATES header_dirs)
foreach(dir IN LISTS header_dirs)
  install(DIRECTORY ${dir}/ DESTINATION ${NESTORA_INCLUDE_DIR} FILES_MATCHING PATTERN "*.h")
endforeach()

install(EXPORT NestoraTargets NAMESPACE Nestora:: DESTINATION ${NESTORA_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/NestoraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/NestoraConfig.cmake INSTALL_DESTINATION ${NESTORA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NestoraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NestoraConfig.cmake ${PROJECT_BINARY_DIR}/NestoraConfigVersion.cmake
  DESTINATION ${NESTORA_CMAKE_DIR})

# The file finds the prefix from where it lies, so the tree can move.
file(RELATIVE_PATH NESTORA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package/nestora.pc.in ${PROJECT_BINARY_DIR}/nestora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/nestora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
