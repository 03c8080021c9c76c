# Configures the project with Qt hidden and builds the engine library alone.
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE
                        -DUJO_BUILD_TESTS=OFF -DUJO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring without Qt failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target ujo_engine RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the engine does not build without Qt")
endif()
