# Copies game/ and the rules-alone check into a folder of their own, builds them there with no
# other part of the project in reach, and plays the check's games.
file(REMOVE_RECURSE ${BINARY})
file(COPY ${SOURCE}/game DESTINATION ${BINARY}/src)
file(COPY ${SOURCE}/tests/rules_alone/CMakeLists.txt ${SOURCE}/tests/rules_alone/rules_alone.cpp
     DESTINATION ${BINARY}/src)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${BINARY}/src -B ${BINARY}/build
                        -DCMAKE_BUILD_TYPE=Release RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring the rules alone failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}/build RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the rules do not build alone")
endif()
execute_process(COMMAND ${BINARY}/build/ujo-rules-alone RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the rules alone did not play their games through")
endif()
