# How the project's own code is compiled.

# The public interface treats one class as another in places (typed arrays, archives), hence no strict aliasing.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror;-fno-strict-aliasing>"
    "$<$<COMPILE_LANGUAGE:CXX>:-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=;SHELL:-Xclang -fno-pch-timestamp>")
add_compile_definitions(UNICODE _UNICODE NOMINMAX)

# Only headers that never change are precompiled, so that editing one of ours rebuilds just its users.
set(KX_PRECOMPILED_HEADERS
    <windows.h> <commctrl.h> <commdlg.h> <ocidl.h> <ole2.h> <olectl.h> <richedit.h> <shellapi.h> <shlobj.h> <shlwapi.h>
    <uxtheme.h> <wrl/client.h> <algorithm> <array> <atomic> <functional> <map> <memory> <optional> <span> <string>
    <unordered_map> <vector>)

# kx_sources(<variable> <folder>...): the C++ sources directly in those folders.
function(kx_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB sources CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# The checked build (build/checked, scripts/test --checked): undefined behaviour stops the program at once, with no
# run-time library to link, and the library's consistency checks are on from the start.
option(KX_CHECKED "Trap undefined behaviour and turn the library's checks on" OFF)
if(KX_CHECKED)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fsanitize=undefined;-fsanitize-trap=undefined>")
    add_compile_definitions(KX_CHECKED=1)
endif()
