# cmake -DBUILD_DIR=... -DTARGET=... -DEXPECT=<text> -P ExpectBuildFailure.cmake
# Passes when building TARGET fails and the compiler names EXPECT as the header it cannot find.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, but it includes a header it must not see")
endif()
string(FIND "${out}" "${EXPECT}: No such file or directory" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed to build for another reason than ${EXPECT}:\n${out}")
endif()
message(STATUS "${TARGET} does not compile: ${EXPECT} is not on its include path")
