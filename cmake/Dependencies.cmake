# Third-party libraries, all from Debian packages (see scripts/bootstrap).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(Bullet REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Freetype REQUIRED)
find_package(TinyGLTF CONFIG REQUIRED)
pkg_check_modules(EPOXY   REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(VORBIS  REQUIRED IMPORTED_TARGET vorbis ogg)
pkg_check_modules(IMGUI   REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB     REQUIRED IMPORTED_TARGET stb)
# emscripten's own API (the browser's main loop, page events, calls into JavaScript): only the browser
# build has it (cmake/Web.cmake); here it stands for nothing, so that its users say so.
add_library(Emscripten::Emscripten INTERFACE IMPORTED)
if(DUSTOPOLIS_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(DUSTOPOLIS_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

# Third-party headers and who may include them, for the layer check (tests/layers). A file may reach a
# library's headers, directly or through our headers, only when its own target links the library, and,
# under src/, only in the modules that wrap it (none: tests and benchmarks only).
#   dustopolis_third_party(NAME LINKS <what targets link> HEADERS <include prefixes> [WRAPPED_BY <modules>])
function(dustopolis_third_party name)
  cmake_parse_arguments(L "" "" "LINKS;HEADERS;WRAPPED_BY" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DUSTOPOLIS_THIRD_PARTY ${name})
  set_property(GLOBAL PROPERTY DUSTOPOLIS_THIRD_PARTY_${name}_LINKS ${L_LINKS})
  set_property(GLOBAL PROPERTY DUSTOPOLIS_THIRD_PARTY_${name}_HEADERS ${L_HEADERS})
  set_property(GLOBAL PROPERTY DUSTOPOLIS_THIRD_PARTY_${name}_WRAPPED_BY ${L_WRAPPED_BY})
endfunction()

dustopolis_third_party(nlohmann_json LINKS nlohmann_json::nlohmann_json HEADERS nlohmann/ WRAPPED_BY platform_serialize)
dustopolis_third_party(SDL2 LINKS SDL2::SDL2 SDL2::SDL2main HEADERS SDL.h SDL_ SDL2/ WRAPPED_BY platform_app platform_input)
dustopolis_third_party(Bullet LINKS ${BULLET_LIBRARIES} HEADERS bt Bullet LinearMath/ WRAPPED_BY platform_physics)
dustopolis_third_party(OpenAL LINKS OpenAL::OpenAL HEADERS AL/ WRAPPED_BY platform_audio)
dustopolis_third_party(sndfile LINKS PkgConfig::SNDFILE HEADERS sndfile. WRAPPED_BY platform_audio)
dustopolis_third_party(Vorbis LINKS PkgConfig::VORBIS HEADERS ogg/ vorbis/ WRAPPED_BY platform_audio)
dustopolis_third_party(FreeType LINKS Freetype::Freetype HEADERS ft2build.h freetype/ WRAPPED_BY platform_ui)
# GL: libepoxy natively, the GLES 3 headers of WebGL 2 in the browser build.
dustopolis_third_party(epoxy LINKS PkgConfig::EPOXY HEADERS epoxy/ GLES3/ WRAPPED_BY platform_render)
dustopolis_third_party(TinyGLTF LINKS TinyGLTF::TinyGLTF HEADERS tiny_gltf.h WRAPPED_BY platform_render)
dustopolis_third_party(stb LINKS PkgConfig::STB HEADERS stb_ stb/ WRAPPED_BY platform_render platform_app)
dustopolis_third_party(emscripten LINKS Emscripten::Emscripten HEADERS emscripten/ emscripten.h WRAPPED_BY platform_app platform_ads)
dustopolis_third_party(imgui LINKS PkgConfig::IMGUI HEADERS imgui imconfig backends/imgui WRAPPED_BY platform_app editor_gui)
dustopolis_third_party(GoogleTest LINKS GTest::gtest GTest::gmock GTest::gtest_main GTest::gmock_main HEADERS gtest/ gmock/)
dustopolis_third_party(benchmark LINKS benchmark::benchmark benchmark::benchmark_main HEADERS benchmark/)
# C and POSIX headers anyone may include (C++ standard headers have no extension and need no entry), and
# the compilers' vector intrinsics.
set_property(GLOBAL PROPERTY DUSTOPOLIS_SYSTEM_HEADERS
  assert.h ctype.h errno.h fcntl.h float.h limits.h math.h signal.h stddef.h stdint.h stdio.h stdlib.h string.h
  time.h unistd.h dlfcn.h pthread.h execinfo.h cxxabi.h ifaddrs.h malloc.h sys/ net/ netinet/ arpa/
  emmintrin.h immintrin.h wasm_simd128.h)
