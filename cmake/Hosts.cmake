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
