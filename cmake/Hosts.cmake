# What a host's build needs besides linking kxlib::kxlib.

# kx_add_resources(<target> <script>): compiles a resource script, which may include the library's scripts.
function(kx_add_resources target script)
    cmake_path(ABSOLUTE_PATH script)
    cmake_path(GET script PARENT_PATH folder)
    # The resource compiler cannot list what it read, so a script depends on everything that it might.
    set(patterns ${KX_RESOURCE_DIR}/* ${KX_INCLUDE_DIR}/kxlib/ids/* ${KX_FRAMEWORK_INCLUDE_DIR}/kxframe/resource_ids.h)
    foreach(extension rc bmp cur ico manifest)
        list(APPEND patterns ${folder}/*.${extension})
    endforeach()
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${patterns} ${folder}/resource*.h)
    target_sources(${target} PRIVATE ${script})
    set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${inputs}"
        INCLUDE_DIRECTORIES "${folder};${KX_RESOURCE_DIR};${KX_INCLUDE_DIR};${KX_FRAMEWORK_INCLUDE_DIR}")
endfunction()

# kx_add_language_dll(<module name> <language> <script>): makes the target and DLL <module name>_res_<language>.
# Messages are read from one resource module, so a host's script includes the library's, <kxlib_en.rc>.
function(kx_add_language_dll module language script)
    set(target ${module}_res_${language})
    add_library(${target} SHARED ${KX_RESOURCE_DIR}/version.cpp)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_include_directories(${target} PRIVATE ${KX_INCLUDE_DIR})
    kx_add_resources(${target} ${script})
endfunction()

# kx_copy_dlls(<target>): after each build, puts the installed library's DLLs (the C++ runtime and the English
# language DLL among them) beside the target's file, where Windows and the library look for them.
function(kx_copy_dlls target)
    file(GLOB dlls ${KX_RUNTIME_DIR}/*.dll)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} $<TARGET_FILE_DIR:${target}>)
endfunction()
