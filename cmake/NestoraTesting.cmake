# nestora_add_test(NAME SOURCES ... LIBS ... [GUI | X11])
# One GoogleTest program; every test in it becomes a CTest test. GUI tests run
# on Qt's offscreen platform; X11 tests on the X server of DISPLAY (xvfb-run in
# scripts/test) as a plain window-manager session: no desktop named.
find_package(GTest REQUIRED)
include(GoogleTest)

set(NESTORA_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

function(nestora_add_test name)
  cmake_parse_arguments(T "GUI;X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(env "LSAN_OPTIONS=suppressions=${NESTORA_LSAN_SUPPRESSIONS}:print_suppressions=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  elseif(T_X11)
    list(PREPEND env --unset=XDG_CURRENT_DESKTOP --unset=XDG_SESSION_DESKTOP
         --unset=DESKTOP_SESSION --unset=KDE_FULL_SESSION --unset=GNOME_DESKTOP_SESSION_ID
         --unset=QT_QPA_PLATFORMTHEME)
    # The keyboard library of X reads counted strings with strndup, which
    # strict string checks take for an overflow.
    list(TRANSFORM env REPLACE ":strict_string_checks=1" "")
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  endif()
  # The environment comes through "cmake -E env" in front of the program:
  # a list given to gtest_discover_tests as the ENVIRONMENT property is
  # split on its way and sets only its first entry.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()
