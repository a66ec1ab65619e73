# The browser build's libraries (emscripten; preset "web", made by scripts/build-web). It defines the
# same targets and variables as Dependencies.cmake does natively, so the modules link alike:
#   - SDL2, Bullet, FreeType, Ogg and Vorbis: cross-built from Debian's sources into prefixes under
#     build/web-deps/
#   - OpenAL and WebGL 2 (GLES 3 headers): emscripten's own, built in
#   - nlohmann-json, stb, tinygltf: the installed Debian headers, through a folder of links to them;
#     the stb and tinygltf implementations are compiled here (natively they come as shared libraries)
# No emscripten port is used: they download.

set(DUSTOPOLIS_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries made by scripts/build-web")
set(DUSTOPOLIS_WEB_PAGE_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
# scripts/build-web names the file of its recipe's prefixes.
set(DUSTOPOLIS_WEB_DEPS_FILE "${DUSTOPOLIS_WEB_DEPS}/web-deps.cmake" CACHE FILEPATH "Where the web libraries' prefixes are listed")
set(_deps_file "${DUSTOPOLIS_WEB_DEPS_FILE}")
if(NOT EXISTS "${_deps_file}")
  message(FATAL_ERROR "${_deps_file} is missing: run scripts/build-web (it builds the web libraries first)")
endif()
include("${_deps_file}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_deps_file}")

# Any find_package looks in our prefixes before emscripten's sysroot, whose SDL2 files ask for a port.
list(PREPEND CMAKE_PREFIX_PATH ${DUSTOPOLIS_WEB_PREFIXES})
list(PREPEND CMAKE_FIND_ROOT_PATH ${DUSTOPOLIS_WEB_PREFIXES})

# emcc's JavaScript optimiser runs under node, which must find Debian's acorn module.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${DUSTOPOLIS_WEB_NODE_PATH}")

# Bad data is reported through exceptions (serialization), so they must be catchable. WebAssembly's own
# exceptions cost nothing until one is thrown; emscripten's JavaScript ones route every call that might
# throw through JavaScript, which made the game's logic four times slower than native.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# 128-bit SIMD, as the native build has SSE2: the walkers' and physics' loops are written to vectorise.
add_compile_options(-msimd128)

# emscripten 3.1.6's libc++ 13 has coroutines only as <experimental/coroutine>: cmake/web/compat gives
# them their C++20 names (clang warns that the experimental ones go away in a later LLVM).
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_package(Threads REQUIRED)

function(_dustopolis_web_prefix var name file)
  foreach(p ${DUSTOPOLIS_WEB_PREFIXES})
    get_filename_component(base "${p}" NAME)
    if(base MATCHES "^${name}-" AND EXISTS "${p}/${file}")
      set(${var} "${p}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no ${name} prefix with ${file} in ${_deps_file}: run scripts/build-web --deps")
endfunction()

_dustopolis_web_prefix(_sdl2 sdl2 lib/libSDL2.a)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${_sdl2}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${_sdl2}/include/SDL2")

_dustopolis_web_prefix(_bullet bullet lib/libLinearMath.a)
set(BULLET_INCLUDE_DIRS "${_bullet}/include/bullet")
set(BULLET_LIBRARIES "${_bullet}/lib/libBulletDynamics.a" "${_bullet}/lib/libBulletCollision.a"
  "${_bullet}/lib/libLinearMath.a")

_dustopolis_web_prefix(_freetype freetype lib/libfreetype.a)
add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION "${_freetype}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "${_freetype}/include/freetype2")

_dustopolis_web_prefix(_ogg ogg lib/libogg.a)
_dustopolis_web_prefix(_vorbis vorbis lib/libvorbis.a)
add_library(PkgConfig::VORBIS INTERFACE IMPORTED)
set_target_properties(PkgConfig::VORBIS PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_vorbis}/include;${_ogg}/include"
  INTERFACE_LINK_LIBRARIES "${_vorbis}/lib/libvorbis.a;${_ogg}/lib/libogg.a")

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

# WebGL 2 stands where libepoxy does natively: the renderer includes <GLES3/gl3.h> there.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# Its headers and libraries come with emcc.
add_library(Emscripten::Emscripten INTERFACE IMPORTED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${DUSTOPOLIS_WEB_HEADERS}")

add_library(dustopolis_web_stb STATIC "${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.c")
target_include_directories(dustopolis_web_stb SYSTEM PUBLIC "${DUSTOPOLIS_WEB_HEADERS}/stb")
target_compile_options(dustopolis_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS dustopolis_web_stb)

add_library(dustopolis_web_tinygltf STATIC "${PROJECT_SOURCE_DIR}/cmake/web/TinyGltfImplementation.cpp")
target_include_directories(dustopolis_web_tinygltf SYSTEM PUBLIC "${DUSTOPOLIS_WEB_HEADERS}")
target_link_libraries(dustopolis_web_tinygltf PRIVATE dustopolis_web_stb)
target_compile_options(dustopolis_web_tinygltf PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS dustopolis_web_tinygltf)

# dustopolis_web_page(TARGET): makes TARGET the page in DUSTOPOLIS_WEB_PAGE_DIR: web/index.html (with the version) and its
# parts (web/page/*.js), TARGET.js and TARGET.wasm, and the resources folder packed as resources.data by
# web/pack.py (which refuses a link that leaves the folder). The package is made apart from the link, so
# an edited level only repacks. The release build (DUSTOPOLIS_STORE_BUILD) leaves out the development
# scenes; scripts/build-web --release then makes dist/web/ from this folder.
function(dustopolis_web_page target)
  set(dir "${DUSTOPOLIS_WEB_PAGE_DIR}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dir}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    # The page fills the file system with the resources before main.
    -sFORCE_FILESYSTEM=1
    # Frames run from the browser's main loop after main returns: keep the runtime.
    -sEXIT_RUNTIME=0)
  if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    # The size build's whole-module pass shrinks for size until nothing changes: 5 % of the wasm (less to
    # compile on a phone), 1.5 % of its Brotli download.
    target_link_options(${target} PRIVATE -Oz -sBINARYEN_EXTRA_PASSES=--converge)
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(leave_out "")
  if(DUSTOPOLIS_STORE_BUILD)
    # The tree model is the suction test scene's only.
    set(leave_out --leave-out Scenes/DevKeys.scene.json --leave-out Scenes/SuckTest.scene.json
                  --leave-out Models/Tree.gltf)
  endif()
  if(NOT DUSTOPOLIS_MODEL_FILES)
    list(APPEND leave_out --refuse .gltf --refuse .glb --refuse .png)
  endif()
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/*")
  add_custom_command(
    OUTPUT "${dir}/resources.data"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/web/pack.py" resources "${PROJECT_SOURCE_DIR}/resources"
            "${dir}/resources.data" ${leave_out} --subset-font Fonts/DejaVuSans.ttf
    DEPENDS ${resources} "${PROJECT_SOURCE_DIR}/web/pack.py"
    COMMENT "Packing resources/ for the web page"
    VERBATIM)
  file(GLOB parts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/page/*.js")
  set(copies "")
  foreach(part ${parts})
    get_filename_component(name "${part}" NAME)
    add_custom_command(OUTPUT "${dir}/page/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy "${part}" "${dir}/page/${name}" DEPENDS "${part}" VERBATIM)
    list(APPEND copies "${dir}/page/${name}")
  endforeach()
  add_custom_command(
    OUTPUT "${dir}/index.html"
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/web/index.html -DOUT=${dir}/index.html
            -DDUSTOPOLIS_VERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ConfigurePage.cmake
    DEPENDS "${PROJECT_SOURCE_DIR}/web/index.html" "${PROJECT_SOURCE_DIR}/cmake/ConfigurePage.cmake"
    VERBATIM)
  add_custom_target(${target}_page DEPENDS "${dir}/resources.data" "${dir}/index.html" ${copies})
  add_dependencies(${target} ${target}_page)
endfunction()

# dustopolis_node_tool(TARGET): TARGET runs under Node, on the machine's own files (no packed resources).
function(dustopolis_node_tool target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1)
endfunction()
