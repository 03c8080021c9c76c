# Runs a tool with arguments it must refuse: it must exit with a failure and say EXPECT on its
# error output. ARGS is a list (separated by "|"); STDOUT, when set, is where its output goes.
string(REPLACE "|" ";" args "${ARGS}")
if(DEFINED STDOUT)
    execute_process(COMMAND ${TOOL} ${args} OUTPUT_FILE ${STDOUT} ERROR_VARIABLE said
                    RESULT_VARIABLE rc)
else()
    execute_process(COMMAND ${TOOL} ${args} OUTPUT_QUIET ERROR_VARIABLE said RESULT_VARIABLE rc)
endif()
if(rc EQUAL 0)
    message(FATAL_ERROR "exited 0 for ${ARGS}; said: ${said}")
endif()
string(FIND "${said}" "${EXPECT}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "exited ${rc} for ${ARGS} without saying \"${EXPECT}\"; said: ${said}")
endif()
