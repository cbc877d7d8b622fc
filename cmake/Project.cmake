# Shared build settings and the helpers every folder uses.

find_program(KX_CCACHE ccache)
if(KX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${KX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KX_CCACHE})
endif()

add_library(kx_options INTERFACE)
target_compile_options(kx_options INTERFACE -Wall -Wextra)
# Debug information compressed: the test programs link most of the tree each, and uncompressed
# they fill gigabytes per build.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -gz)
set(CMAKE_REQUIRED_LINK_OPTIONS -gz)
check_cxx_source_compiles("int main() { return 0; }" KX_HAVE_GZ)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(KX_HAVE_GZ)
  target_compile_options(kx_options INTERFACE -gz)
  target_link_options(kx_options INTERFACE -gz)
endif()
target_include_directories(kx_options INTERFACE ${PROJECT_SOURCE_DIR})

# Linking the test programs is most of the tail of a build; lld does it in half the time of the
# default linker, compressed debug sections included.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KX_HAVE_LLD)
if(KX_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Archives only list their objects: every object is already on disk, and the linker reads it there.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Libraries and test programs compile their sources a few at a time in one translation unit: most
# of the cost of a file is the headers it includes and the inline code and debug information they
# generate, and a batch pays for that once. A file that reuses a helper name of another file of its
# target is compiled on its own: kx_compile_alone() in its folder lists it.
option(KX_UNITY_BUILD "Compile the sources of each library and test program in batches" ON)
set(KX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per batch of a unity build")
if(KX_SANITIZE)
  # An undefined-behaviour report stops the program as a crash does, so a test or a fuzz run fails
  # on it.
  target_compile_options(kx_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(kx_options INTERFACE -fsanitize=address,undefined)
endif()
# Line coverage for scripts/sweep-reach (a build of its own, never CI's): every line that ran is
# counted, and KX_COVERAGE tells the code that a process leaving by _exit has to write its counts
# first.
option(KX_COVERAGE "Instrument the build for line coverage (g++ --coverage)" OFF)
if(KX_COVERAGE)
  target_compile_options(kx_options INTERFACE --coverage)
  target_compile_definitions(kx_options INTERFACE KX_COVERAGE)
  target_link_options(kx_options INTERFACE --coverage)
endif()
if(KX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang")
endif()
# The fuzz targets share the sanitizer build: the libraries are compiled once, with the fuzzer's
# coverage instrumentation, and serve the test programs and the fuzz targets alike. Only the fuzz
# programs link the fuzzer's main.
add_custom_target(kx_fuzzers)

include(GoogleTest)

# kx_library(<name> SOURCES <files> [DEPS <targets>])
function(kx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC kx_options ${ARG_DEPS})
  kx_batch_sources(${name})
  if(KX_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

function(kx_batch_sources target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${KX_UNITY_BUILD}
                                             UNITY_BUILD_BATCH_SIZE ${KX_UNITY_BATCH_SIZE})
  # In a batch every source is an included file, and GCC then reads a test derived from a fixture in
  # an anonymous namespace as a header's mistake.
  if(KX_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# kx_compile_alone(<files>): sources of the current folder kept out of the unity batches, because
# they define a name in an anonymous namespace that another source of the same target defines or
# uses with another meaning.
function(kx_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# kx_test(<name> SOURCES <files> [DEPS <targets>]): one GoogleTest program, each test its own CTest case.
function(kx_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.cpp)
  # kx_testing is defined after the lowest folders; names resolve when the build is generated
  target_link_libraries(${name} PRIVATE kx_options ${ARG_DEPS} kx_testing GTest::gmock GTest::gtest_main)
  kx_batch_sources(${name})
  # A test program's own code is compiled with little optimisation: it runs once per case, and most
  # of its compile time would go into optimising test bodies and the assertion templates. The code
  # it tests keeps its libraries' optimisation (and, in the sanitizer build, their instrumentation).
  target_compile_options(${name} PRIVATE $<IF:$<CXX_COMPILER_ID:GNU>,-Og,-O0>)
  # Each case is its own process, and a position-independent program relocates its whole data (every
  # vtable and type record) as it starts: under the sanitizer that was a third of a case's start.
  # A test program is never installed, so it is linked at a fixed place.
  target_link_options(${name} PRIVATE -no-pie)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
    PROPERTIES ENVIRONMENT "KX_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
endfunction()

# kx_fuzzer(<name> SOURCES <files> [DEPS <targets>]): a libFuzzer target, built only with KX_FUZZ;
# the target kx_fuzzers builds them all.
function(kx_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(KX_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kx_options ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(kx_fuzzers ${name})
  endif()
endfunction()

# kx_folder(<target> [DEPS <targets>] [TEST_DEPS <targets>]): the folder's sources (*.cpp) become the
# library <target>; tests/*.cpp become the GoogleTest program <target>_tests; fuzz/*.cpp each a fuzzer.
function(kx_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    kx_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE kx_options ${ARG_DEPS})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    kx_test(${name}_tests SOURCES ${tests} DEPS ${name} ${ARG_TEST_DEPS})
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(fuzzer IN LISTS fuzzers)
    get_filename_component(fname ${fuzzer} NAME_WE)
    kx_fuzzer(fuzz_${fname} SOURCES ${fuzzer} DEPS ${name} ${ARG_TEST_DEPS})
  endforeach()
endfunction()

# kx_resources(<target> <manifest>): compiles the resources the manifest lists (see
# tools/rescomp) into <target>. A target may take several manifests; each gets its own range of
# image numbers.
function(kx_resources target manifest)
  get_property(count TARGET ${target} PROPERTY KX_RESOURCE_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR next "${count} + 1")
  set_property(TARGET ${target} PROPERTY KX_RESOURCE_COUNT ${next})
  math(EXPR base "${count} * 1000 + 1")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources${count}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND $<TARGET_FILE:kx_rescomp> --id-base ${base} --depfile ${output}.d ${manifest} ${output}
    DEPENDS kx_rescomp ${manifest}
    DEPFILE ${output}.d
    COMMENT "Compiling resources of ${target}")
  target_sources(${target} PRIVATE ${output})
endfunction()
