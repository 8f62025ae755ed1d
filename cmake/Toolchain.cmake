# Compiler and linker settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-g1")

# Fused multiply-adds would make the game's arithmetic, and so its replays, differ by processor.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off -fno-exceptions)

# g++ 12 reports overlapping copies inside std::string that cannot happen.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()

if(PARVEL_SANITIZE)
    # AddressSanitizer already stops at a null or dead object; UBSan's own checks for those would
    # only double the compile time.
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=null,vptr,alignment,pointer-overflow)
    add_compile_options(${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(PARVEL_SANITIZE _GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()

if(PARVEL_COVERAGE)
    # Line and branch counts for scripts/coverage. The sound output and the music refill run on
    # threads of their own, so the counters are updated atomically.
    add_compile_options(--coverage -fprofile-update=atomic)
    add_link_options(--coverage)
endif()

if(PARVEL_FUZZ)
    # Coverage feedback for libFuzzer in every folder; only the fuzz programs link its main().
    # The release and sanitize builds (g++) hold the warnings; clang warns of other things.
    add_compile_options(-fsanitize=fuzzer-no-link -Wno-error)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # These settings let separate checkouts share results, precompiled headers included.
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "${CCACHE_PROGRAM}")
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM AND NOT PARVEL_FUZZ) # libFuzzer finds no coverage counters in what mold links
    add_link_options(-fuse-ld=mold)
endif()

set(PARVEL_STANDARD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory>
    <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)
