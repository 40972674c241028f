# The third-party libraries, all static, and the C++ runtime.
set(KX_DEPENDENCIES "" CACHE PATH "The folder into which scripts/lib/dependencies.sh built the libraries")
if(NOT EXISTS "${KX_DEPENDENCIES}/include")
    message(FATAL_ERROR "KX_DEPENDENCIES is not set; scripts/test builds the libraries and sets it")
endif()

function(kx_import name file)
    add_library(third_party::${name} STATIC IMPORTED)
    set_target_properties(third_party::${name} PROPERTIES IMPORTED_LOCATION ${file})
    target_include_directories(third_party::${name} INTERFACE ${KX_DEPENDENCIES}/include)
    target_link_libraries(third_party::${name} INTERFACE ${ARGN})
endfunction()

set(lib ${KX_DEPENDENCIES}/lib)
kx_import(zlib ${KX_MINGW_ROOT}/lib/libz.a)
kx_import(jpeg ${lib}/libjpeg.a)
kx_import(png ${lib}/libpng16.a third_party::zlib)
kx_import(tiff ${lib}/libtiff.a)
kx_import(xerces ${lib}/libxerces-c.a)
kx_import(xalan ${lib}/libxalan-c.a ${lib}/libxalanMsg.a third_party::xerces)
kx_import(gtest ${lib}/libgmock.a ${lib}/libgtest.a)
kx_import(benchmark ${lib}/libbenchmark.a shlwapi)
target_compile_definitions(third_party::benchmark INTERFACE BENCHMARK_STATIC_DEFINE)

# All modules share one C++ runtime, so that exceptions and dynamic_cast cross between them.
set(KX_RUNTIME_DLLS
    ${KX_GCC_ROOT}/libstdc++-6.dll ${KX_GCC_ROOT}/libgcc_s_seh-1.dll ${KX_MINGW_ROOT}/lib/libwinpthread-1.dll)
file(COPY ${KX_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
