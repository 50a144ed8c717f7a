# nestora_shared_library(TARGET)
# A shared library of the platform as it is installed: versioned, with an
# SONAME of the major version, finding its sibling libraries beside itself,
# and exporting only what its public headers mark as API (see the *_api.h
# header of each library).
function(nestora_shared_library target)
  nestora_hidden_symbols(${target})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
endfunction()

# nestora_hidden_symbols(TARGET)
# Compiles TARGET with hidden visibility (also an object library that
# becomes a shared one).
function(nestora_hidden_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden)
endfunction()
