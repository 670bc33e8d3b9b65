# One place for the compile settings every target shares.
option(SCRIVLET_WERROR "Treat warnings as errors" OFF)
option(SCRIVLET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(scrivlet_settings INTERFACE)
target_compile_features(scrivlet_settings INTERFACE cxx_std_20)
if(MSVC)
    # Sources are UTF-8 (Cyrillic and Chinese texts in them); strict standard conformance.
    target_compile_options(scrivlet_settings INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
else()
    target_compile_options(scrivlet_settings INTERFACE -Wall -Wextra -Wpedantic -Wold-style-cast)
endif()
target_compile_definitions(scrivlet_settings INTERFACE QT_NO_CAST_FROM_ASCII)
if(WIN32)
    # Wide-character Win32 calls, and no min/max macros to clash with the standard library's.
    target_compile_definitions(scrivlet_settings INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                           _WIN32_WINNT=0x0601)
endif()
if(SCRIVLET_WERROR)
    target_compile_options(scrivlet_settings INTERFACE $<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>)
endif()
if(SCRIVLET_SANITIZE)
    target_compile_options(scrivlet_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                       -fno-sanitize-recover=undefined)
    target_link_options(scrivlet_settings INTERFACE -fsanitize=address,undefined)
endif()
