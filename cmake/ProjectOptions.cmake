# One interface target carries the language level and the warning policy;
# every target of our own links it.
add_library(qv_options INTERFACE)
target_compile_features(qv_options INTERFACE cxx_std_20)
if(MSVC)
    # MSVC reads none of the GCC options below. Nobody compiles with it here,
    # so its warnings are shown, not made errors. (Qt's own targets already
    # give it /utf-8, /permissive- and /Zc:__cplusplus.)
    target_compile_options(qv_options INTERFACE /W3)
else()
    target_compile_options(qv_options INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
        -Wcast-align -Woverloaded-virtual -Wnull-dereference
        $<$<BOOL:${QV_WERROR}>:-Werror>)
endif()
target_compile_definitions(qv_options INTERFACE QT_NO_FOREACH)

if(QV_SANITIZE)
    target_compile_options(qv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(qv_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz targets need the code under test instrumented for coverage too.
if(QV_FUZZ)
    target_compile_options(qv_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(qv_options INTERFACE -fsanitize=address,undefined)
endif()
