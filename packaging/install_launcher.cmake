# Install step: writes the launcher with the installed program's absolute path and installs it as
# UJO_LAUNCHER_DIR/ujo; at install time, because only then is the prefix known (cpack: /usr).
foreach(var UJO_LAUNCHER_TEMPLATE UJO_LAUNCHER_WORK UJO_PROGRAM_DIR UJO_LAUNCHER_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "install_launcher.cmake needs ${var}")
    endif()
endforeach()

set(program_dir "${UJO_PROGRAM_DIR}")
if(NOT IS_ABSOLUTE "${program_dir}")
    set(program_dir "${CMAKE_INSTALL_PREFIX}/${program_dir}")
endif()
set(launcher_dir "${UJO_LAUNCHER_DIR}")
if(NOT IS_ABSOLUTE "${launcher_dir}")
    set(launcher_dir "${CMAKE_INSTALL_PREFIX}/${launcher_dir}")
endif()

# Single quotes keep every character of the path literal for the shell; a quote inside the path
# closes the quoted text, stands escaped and reopens it.
string(REPLACE "'" "'\\''" quoted "${program_dir}/ujo")
set(UJO_PROGRAM "'${quoted}'")

# One work folder per destination, so that installs into several places can run side by side.
string(MD5 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(launcher "${UJO_LAUNCHER_WORK}/${destination}/ujo")
configure_file("${UJO_LAUNCHER_TEMPLATE}" "${launcher}" @ONLY)
file(INSTALL DESTINATION "${launcher_dir}" TYPE PROGRAM FILES "${launcher}")
