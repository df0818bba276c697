# Shared compile settings for every target of the project.
set(VORBEL_WARNINGS -Wall -Wextra -Wpedantic -Werror)
add_library(vorbel_options INTERFACE)
target_compile_options(vorbel_options INTERFACE ${VORBEL_WARNINGS}
    $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>
    # GCC 12 reports these from inside the standard library's inlined copies at -O2, on code that
    # is correct; the sanitizer build checks the real thing.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow -Wno-restrict -Wno-array-bounds>)
target_include_directories(vorbel_options INTERFACE ${CMAKE_SOURCE_DIR})
if(VORBEL_FUZZ)
    # Every library of the fuzz build is instrumented, so the fuzzers see coverage in it.
    target_compile_options(vorbel_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
        -fno-omit-frame-pointer)
    target_link_options(vorbel_options INTERFACE -fsanitize=address,undefined)
endif()
if(VORBEL_SANITIZE)
    target_compile_options(vorbel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined
        # GCC's flow analysis under the sanitizers' instrumentation sees uninitialized members in
        # the standard library's inlined copies; the sanitizers themselves check the real thing.
        $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    target_link_options(vorbel_options INTERFACE -fsanitize=address,undefined)
endif()
if(VORBEL_SANITIZE OR VORBEL_FUZZ)
    # The sanitizer run time's defaults (cmake/SanitizerOptions.cpp), compiled once and linked
    # into every program, so that they hold however a program is started.
    add_library(vorbel_sanitizer_options OBJECT ${CMAKE_SOURCE_DIR}/cmake/SanitizerOptions.cpp)
    # Not vorbel_options: the run time calls the hook before it has started, so it stays
    # uninstrumented.
    target_compile_options(vorbel_sanitizer_options PRIVATE ${VORBEL_WARNINGS})
    target_sources(vorbel_options INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:vorbel_sanitizer_options>>)
endif()

# vorbel_add_areas([FOLDER...]): adds the named sub-folders of the current folder in that order, or
# every sub-folder in name order when none is named; a folder without a CMakeLists.txt is left out.
function(vorbel_add_areas)
    set(vorbel_areas ${ARGN})
    if(NOT vorbel_areas)
        file(GLOB vorbel_areas LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/*)
        list(SORT vorbel_areas)
    endif()
    foreach(vorbel_area ${vorbel_areas})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${vorbel_area}/CMakeLists.txt)
            add_subdirectory(${vorbel_area})
        endif()
    endforeach()
endfunction()

# vorbel_library(NAME SOURCES... [DEPS ...])
function(vorbel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC vorbel_options ${ARG_DEPS})
endfunction()

# The environment of every test, also when a developer runs ctest by hand: the user's display is
# out of reach (a test that needs an X server starts its own), and in the sanitizer build
# LeakSanitizer leaves out the leaks inside system libraries listed in tests/lsan.supp.
set(VORBEL_TEST_ENVIRONMENT DISPLAY=unset: WAYLAND_DISPLAY=unset:)
if(VORBEL_SANITIZE)
    list(APPEND VORBEL_TEST_ENVIRONMENT
        "LSAN_OPTIONS=string_append::suppressions='${CMAKE_SOURCE_DIR}/tests/lsan.supp'")
endif()

# The main of every test program (tests/TestMain.cpp): no display, no sound device, and the
# build's dist folder unless the environment names another.
add_library(vorbel_test_main STATIC EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
target_link_libraries(vorbel_test_main PUBLIC vorbel_options GTest::gtest)
target_compile_definitions(vorbel_test_main PRIVATE VORBEL_DEFAULT_DIST_DIR="${VORBEL_DIST_DIR}")

# The time limit of every test, in seconds, unless its area names another: a test that hangs
# fails on its own instead of holding the run until CTest's default of 1,500 s.
set(VORBEL_TEST_TIMEOUT 300)

# vorbel_test(NAME SOURCES... [DEPS ...] [TIMEOUT SECONDS] [SCREEN]): a GoogleTest executable
# registered with CTest, each of its tests with the time limit TIMEOUT (VORBEL_TEST_TIMEOUT if not
# given); SCREEN labels tests that start an X server or a compositor "screen" (ctest -L screen).
function(vorbel_test name)
    cmake_parse_arguments(ARG "SCREEN" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
    set(labels)
    if(ARG_SCREEN)
        set(labels LABELS screen)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT ${VORBEL_TEST_TIMEOUT})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vorbel_options ${ARG_DEPS} GTest::gtest GTest::gmock vorbel_test_main)
    include(GoogleTest)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${labels})
    # A list cannot pass through gtest_discover_tests' PROPERTIES, so the environment is given to
    # the discovered tests by a file that ctest reads after their list.
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environment_file} "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
        "        ENVIRONMENT_MODIFICATION [==[${VORBEL_TEST_ENVIRONMENT}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# vorbel_fuzz(NAME SOURCES... [DEPS ...]): a libFuzzer target in the fuzz flavour. Its kept
# inputs are the folders seeds/ (the start corpus) and regressions/ (inputs that once failed)
# beside it; in the other flavours the target feeds each of them to its entry function once, as
# a test.
function(vorbel_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(cases)
    foreach(folder seeds regressions)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
            list(APPEND cases ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
        endif()
    endforeach()
    if(NOT VORBEL_FUZZ)
        add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/RunCases.cpp)
        target_link_libraries(${name} PRIVATE vorbel_options ${ARG_DEPS})
        add_test(NAME ${name} COMMAND ${name} ${cases} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${VORBEL_TEST_ENVIRONMENT}"
            TIMEOUT ${VORBEL_TEST_TIMEOUT})
        return()
    endif()
    # scripts/fuzz.sh reads the kept folders of each target from here.
    list(JOIN cases "\n" lines)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.cases "${lines}\n")
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE vorbel_options ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# vorbel_outside_coverage(TARGET SOURCES...): third-party code that the target compiles stays
# under the sanitizers in the fuzz flavour but out of the fuzzer's coverage, whose counters and
# traced comparisons in its inner loops would take most of each run.
function(vorbel_outside_coverage target)
    if(VORBEL_FUZZ)
        set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
            -fno-sanitize=fuzzer,fuzzer-no-link)
    endif()
endfunction()

# vorbel_stage(TARGET SUBPATH): puts a program into dist/ under the system's own file name.
function(vorbel_stage target subpath)
    get_filename_component(dir "${VORBEL_DIST_DIR}/${subpath}" DIRECTORY)
    get_filename_component(file "${subpath}" NAME)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dir}" OUTPUT_NAME "${file}"
        SUFFIX "")
endfunction()
