# Build helpers shared by every folder of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# A debug link of one of the large test binaries holds several GB; as many links at once as there
# are cores gets the linker killed for memory. One link per 8 GB, unless the caller sets a pool
# (-DCMAKE_JOB_POOLS=... -DCMAKE_JOB_POOL_LINK=...).
if(NOT DEFINED CMAKE_JOB_POOL_LINK)
    cmake_host_system_information(RESULT host_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
    math(EXPR cobbleton_links "${host_memory_mb} / 8192")
    if(cobbleton_links LESS 1)
        set(cobbleton_links 1)
    endif()
    set_property(GLOBAL APPEND PROPERTY JOB_POOLS cobbleton_link=${cobbleton_links})
    set(CMAKE_JOB_POOL_LINK cobbleton_link)
endif()

add_library(cobbleton_options INTERFACE)
target_compile_options(cobbleton_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# g++ 12 reports false "may be used uninitialized" warnings through std::variant and std::optional
# at -O2 and above; the debug build keeps the warning.
target_compile_options(cobbleton_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized>)
if(COBBLETON_WERROR)
    target_compile_options(cobbleton_options INTERFACE -Werror)
endif()
if(COBBLETON_SANITIZE)
    target_compile_options(cobbleton_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                       -fno-sanitize-recover=undefined)
    target_link_options(cobbleton_options INTERFACE -fsanitize=address,undefined)
    # The sanitizers' per-check data makes every test binary carry millions of relative relocations
    # and a large debug section: packed relocations and compressed debug info halve each executable.
    target_link_options(cobbleton_options INTERFACE -Wl,-z,pack-relative-relocs
                                                    -Wl,--compress-debug-sections=zlib)
endif()
if(COBBLETON_FUZZ)
    # g++ has no -fsanitize=fuzzer: these callbacks feed clang's libFuzzer through fuzz/CoverageShim.cpp.
    target_compile_options(cobbleton_options INTERFACE -fsanitize-coverage=trace-pc,trace-cmp)
endif()
target_include_directories(cobbleton_options INTERFACE "${PROJECT_SOURCE_DIR}/src")

# Adds every subfolder of DIR (recursively) that has a CMakeLists.txt.
function(cobbleton_add_subdirectories dir)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*/CMakeLists.txt")
    list(SORT lists)
    foreach(list_file IN LISTS lists)
        get_filename_component(sub "${list_file}" DIRECTORY)
        add_subdirectory("${sub}")
    endforeach()
endfunction()

# The .cpp and .h files below the current folder, leaving out subfolders that are targets of their own.
function(cobbleton_collect_sources out_sources out_headers)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
    foreach(list_file IN LISTS nested)
        get_filename_component(nested_dir "${list_file}" DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
        list(FILTER headers EXCLUDE REGEX "^${nested_dir}/")
    endforeach()
    set(${out_sources} ${sources} PARENT_SCOPE)
    set(${out_headers} ${headers} PARENT_SCOPE)
endfunction()

# cobbleton_library(<name> [DEPS targets...])
# A static library made of the .cpp files of the current folder and of its subfolders
# that have no CMakeLists.txt of their own. Its target is cobbleton_<name>.
function(cobbleton_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    cobbleton_collect_sources(sources headers)
    set(target cobbleton_${name})
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        target_link_libraries(${target} PUBLIC cobbleton_options ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE ${headers})
        target_link_libraries(${target} INTERFACE cobbleton_options ${ARG_DEPS})
    endif()
endfunction()

# cobbleton_test(<name> [DEPS targets...])
# One GoogleTest executable, test_<name>, made of the .cpp files of the current folder
# (and of its subfolders that have no CMakeLists.txt of their own).
function(cobbleton_test name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    cobbleton_collect_sources(sources headers)
    set(target test_${name})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE cobbleton_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_compile_definitions(${target} PRIVATE COBBLETON_ASSETS_DIR="${COBBLETON_ASSETS_DIR}"
                                                 COBBLETON_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${name})
endfunction()
