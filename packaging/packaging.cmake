# How the programs go into the packages: the game in the component "game" (package ujo), the
# developer tools in the component "tools" (package ujo-tools), each program with its manual page.
include_guard(GLOBAL)

# In the cache, so that every folder sees it although the guard lets this file run only once.
set(UJO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "Packaging files")
find_program(UJO_GZIP gzip REQUIRED)

# Installs a manual page (NAME.SECTION) compressed into the section's folder of COMPONENT.
function(ujo_install_manpage page component)
    include(GNUInstallDirs)  # its folder variables are not cached in full, so every caller loads it
    get_filename_component(name ${page} NAME)
    string(REGEX MATCH "[1-9]$" section ${name})
    if(NOT section)
        message(FATAL_ERROR "${page}: a manual page's name ends in its section number")
    endif()
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -DGZIP=${UJO_GZIP} -DINPUT=${page} -DOUTPUT=${compressed}
                -P ${UJO_PACKAGING_DIR}/gzip.cmake
        DEPENDS ${page} ${UJO_PACKAGING_DIR}/gzip.cmake
        COMMENT "Compressing the manual page ${name}"
        VERBATIM)
    add_custom_target(man-${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
            COMPONENT ${component})
endfunction()

# Installs a developer tool into the tools package with its manual page, TARGET.1 beside the
# CMakeLists.txt that builds it (every program in a Debian package needs one).
function(ujo_install_tool target)
    include(GNUInstallDirs)
    set(page ${CMAKE_CURRENT_SOURCE_DIR}/${target}.1)
    if(NOT EXISTS ${page})
        message(FATAL_ERROR "${target} is installed without its manual page ${page}")
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
    ujo_install_manpage(${page} tools)
endfunction()

# Installs a package's copyright file and its changelog (compressed) into its documentation
# folder, and its lintian overrides.
function(ujo_install_package_docs component package)
    include(GNUInstallDirs)
    set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
    if(NOT TARGET ujo-changelog)
        add_custom_command(OUTPUT ${changelog}
            COMMAND ${CMAKE_COMMAND} -DGZIP=${UJO_GZIP} -DINPUT=${UJO_PACKAGING_DIR}/changelog
                    -DOUTPUT=${changelog} -P ${UJO_PACKAGING_DIR}/gzip.cmake
            DEPENDS ${UJO_PACKAGING_DIR}/changelog ${UJO_PACKAGING_DIR}/gzip.cmake
            COMMENT "Compressing the package changelog"
            VERBATIM)
        add_custom_target(ujo-changelog ALL DEPENDS ${changelog})
    endif()
    install(FILES ${UJO_PACKAGING_DIR}/copyright ${changelog}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
    install(FILES ${UJO_PACKAGING_DIR}/${package}.lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package}
            COMPONENT ${component})
endfunction()
