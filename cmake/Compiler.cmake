# Language level, warnings and instrumentation shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

include_directories(${PROJECT_SOURCE_DIR})

# No fused multiply-add: a run must repeat bit for bit whatever the processor offers.
add_compile_options(-Wall -Wextra -Wshadow -ffp-contract=off)
if(QUARLEN_WERROR)
    add_compile_options(-Werror)
endif()

if(QUARLEN_FUZZ)
    # The fuzzing programs themselves add -fsanitize=fuzzer, which brings libFuzzer's main.
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
elseif(QUARLEN_TESTS)
    # Unoptimised, the instrumented whole-game tests spend minutes in small maths calls; -O1 is
    # what the sanitizers ask for, and keeps the stacks they print.
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -O1 -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()
