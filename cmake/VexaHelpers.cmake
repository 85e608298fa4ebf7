# Small helpers shared by the folders' CMakeLists.

# vexa_sources(<var> <dir>): every .cpp and .h directly in <dir>.
function(vexa_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# vexa_discover_gtests(<target>): the GoogleTest program's tests, listed when
# ctest runs. The listing and every test run on the offscreen platform, so that
# ctest works (ctest -N too) in a terminal without a display.
function(vexa_discover_gtests target)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
endfunction()

# vexa_gtest(<target> <dir> LIBS ...): one GoogleTest program from every .cpp in <dir>.
function(vexa_gtest target dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${target} ${_src})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  vexa_discover_gtests(${target})
endfunction()

# vexa_qtests(<dir> LIBS ...): one QTest program per .cpp in <dir> whose name ends in Test.cpp.
function(vexa_qtests dir)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS "${dir}/*Test.cpp")
  foreach(_file ${_tests})
    get_filename_component(_name ${_file} NAME_WE)
    set(_target ${ARG_PREFIX}${_name})
    add_executable(${_target} ${_file})
    set_target_properties(${_target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${_target} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${_target} COMMAND ${_target})
    set_tests_properties(${_target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# vexa_test_under_window_manager(<target>): the QTest program once more as
# <target>_UnderWindowManager, on a virtual screen under a real window manager
# (tests/support/under-window-manager.sh); skipped where the machine has no
# Xvfb or openbox.
function(vexa_test_under_window_manager target)
  if(NOT TARGET ${target})
    return()
  endif()
  add_test(NAME ${target}_UnderWindowManager
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/under-window-manager.sh $<TARGET_FILE:${target}>)
  set_tests_properties(${target}_UnderWindowManager PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# vexa_add_subdirectories(): every folder under the current one that has a CMakeLists.txt.
function(vexa_add_subdirectories)
  file(GLOB _dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _dirs)
  foreach(_dir ${_dirs})
    if(IS_DIRECTORY ${_dir} AND EXISTS ${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endfunction()
