# dustopolis_module(NAME SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# One static library per source folder; headers are included as "platform/core/World.h".
function(dustopolis_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# dustopolis_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(dustopolis_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    DUSTOPOLIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DUSTOPOLIS_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
    DUSTOPOLIS_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
endfunction()
