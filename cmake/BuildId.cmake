# Run at build time: writes OUT, the source of App::BuildId() and App::Version() (VERSION), with the source's commit ("-dirty" when
# the code differs from it), and touches it only when the text changes, so an unchanged commit rebuilds
# nothing.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0 OR id STREQUAL "")
  set(id "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" diff --quiet HEAD -- src cmake CMakeLists.txt
    RESULT_VARIABLE dirty ERROR_QUIET)
  if(NOT dirty EQUAL 0)
    set(id "${id}-dirty")
  endif()
endif()
file(WRITE "${OUT}.new" "// Written by cmake/BuildId.cmake at every build.\nnamespace App {\nconst char* BuildId() { return \"${id}\"; }\nconst char* Version() { return \"${VERSION}\"; }\n}  // namespace App\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
