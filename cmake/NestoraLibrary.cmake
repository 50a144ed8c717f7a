# nestora_shared_library(TARGET)
# A shared library of the platform as it is installed: versioned, with an
# SONAME of the major version, and exporting only what its public headers
# mark as API (see the *_api.h header of each library).
function(nestora_shared_library target)
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden)
endfunction()
