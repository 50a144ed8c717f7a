# nestora_shared_library(TARGET)
# A shared library of the platform as it is installed: versioned, with an
# SONAME of the major version, finding its sibling libraries beside itself,
# and exporting only what its public headers mark as API (see the *_api.h
# header of each library).
function(nestora_shared_library target)
  nestora_hidden_symbols(${target})
  # A public header without the marks would declare symbols the library
  # hides: programs would fail to link. Say so at once instead.
  file(GLOB_RECURSE headers ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
  foreach(header IN LISTS headers)
    file(READ ${header} text)
    if(NOT text MATCHES "_API_BEGIN")
      message(FATAL_ERROR "${header}: a public header of ${target} puts its declarations "
                          "between the library's _API_BEGIN and _API_END marks (see its *_api.h)")
    endif()
  endforeach()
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
