# The settings of an installation. Code reads them from the generated <kxsettings.h>.
set(KX_COMPANY_KEY "Software\\Ambrix Nexolan" CACHE STRING "The registry key above the edition's")
set(KX_EDITION_NAME "Suite 3.0" CACHE STRING "The edition's key, which holds the product's key and Shared")
set(KX_PRODUCT_KEY_NAME "Velmora Reports" CACHE STRING "The product's key, which holds CommonFiles and Logging")
set(KX_DEFAULT_DOCUMENT_KEY "6b9e2f41c7d3085aa1f46c3be8725d90" CACHE STRING
    "32 hexadecimal digits: the key of documents that have none of their own. It gives no secrecy")
set(KX_DEFAULT_VECTOR "3d71a8c4590fe2b6841bd7602c95fa4e" CACHE STRING
    "32 hexadecimal digits: the initialisation vector of streams whose header carries none")

foreach(setting KX_DEFAULT_DOCUMENT_KEY KX_DEFAULT_VECTOR)
    string(LENGTH "${${setting}}" length)
    if(NOT length EQUAL 32 OR NOT ${setting} MATCHES "^[0-9a-fA-F]+$")
        message(FATAL_ERROR "${setting} must be 32 hexadecimal digits")
    endif()
    string(REGEX REPLACE "(..)" "0x\\1, " ${setting}_BYTES "${${setting}}")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/kxsettings.h.in generated/kxsettings.h @ONLY)
