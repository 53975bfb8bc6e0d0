# The distribution's compiler and linker flags, for a build that is to be
# packaged (cpack -G DEB): what dpkg-buildflags gives (optimisation,
# debugging information, and the hardening features: stack protector,
# fortified functions, read-only relocations, immediate binding). They are
# added to every target after the build type's own flags, so that the
# distribution's -O2 holds. DEB_BUILD_MAINT_OPTIONS and DEB_*_APPEND from
# the environment are honoured; without DEB_BUILD_MAINT_OPTIONS every
# hardening feature is asked for.
option(CORVALE_DISTRIBUTION_FLAGS "Build with the flags dpkg-buildflags gives, as a package is built" OFF)
if(CORVALE_DISTRIBUTION_FLAGS)
    find_program(CORVALE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
        set(maintOptions "$ENV{DEB_BUILD_MAINT_OPTIONS}")
    else()
        set(maintOptions "hardening=+all")
    endif()
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        # Run in the source folder, whose path the flags map away.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maintOptions}"
                                ${CORVALE_DPKG_BUILDFLAGS} --get ${kind}
                        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(distribution_${kind} UNIX_COMMAND "${flags}")
    endforeach()
    add_compile_options(${distribution_CPPFLAGS} ${distribution_CXXFLAGS})
    add_link_options(${distribution_LDFLAGS})
    list(JOIN distribution_CPPFLAGS " " preprocessorFlags)
    list(JOIN distribution_CXXFLAGS " " compileFlags)
    list(JOIN distribution_LDFLAGS " " linkFlags)
    message(STATUS "Distribution flags: ${preprocessorFlags} ${compileFlags}; linking with ${linkFlags}")
endif()
