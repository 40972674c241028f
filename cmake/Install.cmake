# What `cmake --install` gives a host: the public headers, import libraries, the DLLs with the C++ runtime and the
# English language DLL, the resource scripts that a host's own resources include, the toolchain file, and the package
# kxlib, so that find_package(kxlib) and kxlib::kxlib are all that a host's build needs. No test double is installed.
include(CMakePackageConfigHelpers)
set(KX_PACKAGE_DIR lib/cmake/kxlib)

install(TARGETS kxlib kxframe kxframe_exe kxframe_dll mirtel scrivo EXPORT kxlibTargets
    RUNTIME DESTINATION bin ARCHIVE DESTINATION lib INCLUDES DESTINATION include)
install(TARGETS kxlibu-3-0_res_en RUNTIME DESTINATION bin)
install(FILES ${KX_RUNTIME_DLLS} DESTINATION bin)

install(DIRECTORY ${KX_INCLUDE_DIR}/kxlib ${KX_FRAMEWORK_INCLUDE_DIR}/kxframe DESTINATION include)
# The XML wrapper's public header names the XML library's error handler.
install(DIRECTORY ${KX_DEPENDENCIES}/include/xercesc DESTINATION include)
install(DIRECTORY ${KX_RESOURCE_DIR}/ DESTINATION share/kxlib/resources PATTERN CMakeLists.txt EXCLUDE)

install(EXPORT kxlibTargets NAMESPACE kxlib:: DESTINATION ${KX_PACKAGE_DIR})
configure_package_config_file(cmake/package/kxlibConfig.cmake.in ${PROJECT_BINARY_DIR}/package/kxlibConfig.cmake
    INSTALL_DESTINATION ${KX_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/kxlibConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/kxlibConfig.cmake ${PROJECT_BINARY_DIR}/package/kxlibConfigVersion.cmake
    cmake/Hosts.cmake cmake/toolchain.cmake DESTINATION ${KX_PACKAGE_DIR})
install(DIRECTORY cmake/idl DESTINATION ${KX_PACKAGE_DIR})
