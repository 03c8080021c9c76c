# ujo_refusal_test(NAME TARGET EXPECT [STDOUT file] ARGS...): the tool run with ARGS must fail and
# say EXPECT (cmake/run_refused.cmake).
function(ujo_refusal_test name target expect)
    cmake_parse_arguments(R "" "STDOUT" "" ${ARGN})
    string(REPLACE ";" "|" args "${R_UNPARSED_ARGUMENTS}")
    set(extra)
    if(R_STDOUT)
        set(extra -DSTDOUT=${R_STDOUT})
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${target}> "-DARGS=${args}"
                     "-DEXPECT=${expect}" ${extra} -P ${PROJECT_SOURCE_DIR}/cmake/run_refused.cmake)
endfunction()
