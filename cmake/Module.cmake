# dustopolis_module(NAME [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...])
# One library per source folder: static, or header-only when it has no SOURCES. Its headers are included
# as "platform/core/World.h", but only by itself and by targets that link it (and their dependents, for
# DEPS): the module's include folder, build/<preset>/include/<NAME>, holds links to the entries of its own
# source folder, so including a module that is not linked does not compile.
# A module's internals live in internal/ beside its public headers ("platform/physics/internal/PairTable.h").
# That folder is linked into a second include folder, build/<preset>/include/<NAME>-internal, which only the
# module itself and its own tests (the test folder that mirrors it, tests/platform/physics) see, so an
# include of another module's internals does not compile either. The layer check (tests/layers) says the
# same in words and covers third-party headers too.
function(dustopolis_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^\\.\\.")
    message(FATAL_ERROR "dustopolis_module(${name}): ${CMAKE_CURRENT_SOURCE_DIR} is not under src/")
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  _dustopolis_link_entries(${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder})
  set(internal ${CMAKE_CURRENT_SOURCE_DIR}/internal)
  if(IS_DIRECTORY ${internal} AND NOT M_SOURCES)
    message(FATAL_ERROR "dustopolis_module(${name}): a header-only module has no internal/ folder")
  endif()
  if(M_SOURCES)
    add_library(${name} STATIC ${M_SOURCES})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    if(IS_DIRECTORY ${internal})
      set(internal_root ${PROJECT_BINARY_DIR}/include/${name}-internal)
      _dustopolis_link_folder(${internal} ${internal_root}/${folder}/internal)
      target_include_directories(${name} PRIVATE ${internal_root})
      set_property(GLOBAL PROPERTY DUSTOPOLIS_INTERNAL_ROOT_${folder} ${internal_root})
    endif()
  else()
    if(M_PRIVATE_DEPS)
      message(FATAL_ERROR "dustopolis_module(${name}): a header-only module has no PRIVATE_DEPS")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Makes dir a folder of links to the entries of folder, all but internal/ and the CMakeLists.txt. The
# listing is a configure dependency: a file added to or removed from folder re-runs CMake on the next build.
function(_dustopolis_link_entries folder dir)
  if(IS_SYMLINK ${dir})
    file(REMOVE ${dir})  # a whole-folder link from an older build tree
  endif()
  file(MAKE_DIRECTORY ${dir})
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  list(REMOVE_ITEM entries internal CMakeLists.txt)
  file(GLOB existing LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(e ${existing})
    if(NOT e IN_LIST entries)
      file(REMOVE ${dir}/${e})
    endif()
  endforeach()
  foreach(e ${entries})
    _dustopolis_link_folder(${folder}/${e} ${dir}/${e})
  endforeach()
endfunction()

# Points link at folder, replacing a link made by an earlier configure (the tree may have moved).
function(_dustopolis_link_folder folder link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL folder)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${link} SYMBOLIC)
endfunction()

# dustopolis_test(NAME [THREADS | PLAIN] SOURCES ... DEPS ... [PREFIX P]): a GoogleTest executable registered with
# CTest (its test names prefixed with P when given). It sees the headers of what it links, and tests/ (for
# tests/support and the fixtures beside each test), and the internals of the module its folder mirrors
# (tests/platform/physics sees platform/physics/internal/). THREADS marks tests that run code on more than one
# thread: they carry the label "threads" and are built by the target threaded_tests, which CI runs under
# the thread sanitizer. Every other test is labelled "one-thread". Both are built by the target
# sanitized_tests, which CI runs under the address and undefined-behaviour sanitizers. PLAIN marks long
# single-threaded game runs whose code the other tests already take through the sanitizers: labelled
# "plain", they run in the ordinary suites only.
if(NOT TARGET threaded_tests)
  add_custom_target(threaded_tests)
  add_custom_target(sanitized_tests)
endif()
function(dustopolis_test name)
  cmake_parse_arguments(T "THREADS;PLAIN" "PREFIX" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  file(RELATIVE_PATH mirrored ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(internal_root GLOBAL PROPERTY DUSTOPOLIS_INTERNAL_ROOT_${mirrored})
  if(internal_root)
    target_include_directories(${name} PRIVATE ${internal_root})
  endif()
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    DUSTOPOLIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DUSTOPOLIS_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
    DUSTOPOLIS_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(labels one-thread)
  if(T_THREADS AND T_PLAIN)
    message(FATAL_ERROR "dustopolis_test(${name}): THREADS or PLAIN, not both")
  elseif(T_THREADS)
    set(labels threads)
    add_dependencies(threaded_tests ${name})
  elseif(T_PLAIN)
    set(labels plain)
  endif()
  if(NOT T_PLAIN)
    add_dependencies(sanitized_tests ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_PREFIX}"
    # One value per property: the discovery script splits a list value into separate arguments.
    PROPERTIES LABELS ${labels} ENVIRONMENT SDL_VIDEODRIVER=offscreen ENVIRONMENT_MODIFICATION ALSOFT_DRIVERS=set:null)
endfunction()
