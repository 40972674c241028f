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

# kx_add_type_library(<target> <idl> <script>): compiles <idl> into a type library, a header and its IIDs in the
# current binary folder, where the target's sources include them, and lets the resource script <script> (added with
# kx_add_resources first) embed the library as `1 TYPELIB "<name>.tlb"`. Other targets that include the header depend
# on the target <name>_idl. The IDL compiler comes without the system's IDL files: an IDL file imports "oaidl.idl",
# whose stand-in beside this file holds what automation interfaces need, and the standard type library is read from
# Wine's own.
function(kx_add_type_library target idl script)
    find_file(KX_STDOLE2_TLB stdole2.tlb REQUIRED NO_CMAKE_FIND_ROOT_PATH
        PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows /usr/lib64/wine/x86_64-windows)
    cmake_path(GET KX_STDOLE2_TLB PARENT_PATH stdole2_folder)
    cmake_path(ABSOLUTE_PATH idl)
    cmake_path(GET idl STEM name)
    cmake_path(GET idl PARENT_PATH idl_folder)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(stand_ins ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/idl)
    add_custom_command(OUTPUT ${output}.h ${output}_i.c ${output}.tlb
        COMMAND x86_64-w64-mingw32-widl -I ${idl_folder} -I ${stand_ins} -L ${stdole2_folder} -t -h -u -o ${output}
            ${idl}
        DEPENDS ${idl} ${stand_ins}/oaidl.idl)
    add_custom_target(${name}_idl DEPENDS ${output}.h ${output}_i.c ${output}.tlb)
    add_dependencies(${target} ${name}_idl)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
    set_property(SOURCE ${script} APPEND PROPERTY INCLUDE_DIRECTORIES ${CMAKE_CURRENT_BINARY_DIR})
    set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${output}.tlb)
endfunction()
