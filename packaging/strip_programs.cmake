# cpack step between staging and packing: strips every program as Debian's own packaging does,
# which also drops the compiler's .comment and .note sections that a plain strip keeps.
if(NOT CPACK_UJO_STRIP)
    return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")  # ELF
        execute_process(
            COMMAND "${CPACK_UJO_STRIP}" --remove-section=.comment --remove-section=.note "${file}"
            RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "strip failed on ${file}")
        endif()
    endif()
endforeach()
