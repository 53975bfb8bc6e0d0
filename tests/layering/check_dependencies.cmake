# Fails when a translation unit of the program (app/, docview/, sound/,
# res/) depends, directly or through any header, on a Qt, OpenAL, X,
# PulseAudio, fontconfig or GLib header, or on a file of the repository
# other than the program's own and the platform layers' public headers
# (platform/<layer>/include/). The dependencies are the compiler's own:
# each unit is run again with its build command and -M, so that a relative
# path ("../platform/...") or a quoted Qt name is caught like any include.
#
#   cmake -DCOMPILE_COMMANDS=<build>/compile_commands.json -DSOURCE_DIR=<repository>
#         -DBINARY_DIR=<build> [-DESCAPES_DIR=<folder>] -P check_dependencies.cmake
#
# With ESCAPES_DIR, each .cpp file there is compiled with a program unit's
# command instead, and each must be reported, or refused by the compiler
# for a header the program's include path does not reach: the check's own
# proof that no such escape gets through.
cmake_minimum_required(VERSION 3.25)

set(forbidden_system "/(qt6|Qt[A-Za-z]*|AL|X11|xcb|pulse|fontconfig|glib-2\\.0|gio-unix-2\\.0)/")
set(allowed_source "^${SOURCE_DIR}/((app|docview|sound|res)/|platform/[a-z]+/include/)")

# The offending dependencies of one unit, one per line, in out_var.
function(dependency_offences out_var command directory unit)
    separate_arguments(arguments UNIX_COMMAND "${command}")
    list(FIND arguments "-o" output_at)
    if(output_at GREATER -1)
        list(REMOVE_AT arguments ${output_at})
        list(REMOVE_AT arguments ${output_at})
    endif()
    list(REMOVE_ITEM arguments "-c")
    execute_process(COMMAND ${arguments} -M WORKING_DIRECTORY "${directory}"
                    OUTPUT_VARIABLE rule ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        set(${out_var} "    cannot list its dependencies: ${errors}" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "\\\n" " " rule "${rule}")
    separate_arguments(dependencies UNIX_COMMAND "${rule}")
    list(POP_FRONT dependencies) # the rule's target
    set(offences "")
    foreach(dependency IN LISTS dependencies)
        file(REAL_PATH "${dependency}" real BASE_DIRECTORY "${directory}")
        if(real STREQUAL unit)
            continue()
        elseif(real MATCHES "${forbidden_system}")
            string(APPEND offences "    ${real}\n")
        elseif(real MATCHES "^${BINARY_DIR}/")
            if(NOT real MATCHES "^${BINARY_DIR}/generated/")
                string(APPEND offences "    ${real}\n")
            endif()
        elseif(real MATCHES "^${SOURCE_DIR}/" AND NOT real MATCHES "${allowed_source}")
            string(APPEND offences "    ${real}\n")
        endif()
    endforeach()
    set(${out_var} "${offences}" PARENT_SCOPE)
endfunction()

file(READ "${COMPILE_COMMANDS}" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
set(units "")
foreach(index RANGE ${last})
    string(JSON unit GET "${database}" ${index} file)
    file(REAL_PATH "${unit}" unit)
    if(unit MATCHES "^${SOURCE_DIR}/(app|docview|sound|res)/")
        list(APPEND units ${index})
    endif()
endforeach()
if(NOT units)
    message(FATAL_ERROR "no unit of the program in ${COMPILE_COMMANDS}")
endif()

set(report "")
if(DEFINED ESCAPES_DIR)
    list(GET units 0 index)
    string(JSON command GET "${database}" ${index} command)
    string(JSON directory GET "${database}" ${index} directory)
    string(JSON unit GET "${database}" ${index} file)
    file(GLOB escapes "${ESCAPES_DIR}/*.cpp")
    if(NOT escapes)
        message(FATAL_ERROR "no escapes in ${ESCAPES_DIR}")
    endif()
    foreach(escape IN LISTS escapes)
        string(REPLACE "${unit}" "${escape}" escape_command "${command}")
        dependency_offences(offences "${escape_command}" "${directory}" "${escape}")
        if(NOT offences MATCHES "^    /" AND NOT offences MATCHES "cannot list its dependencies: .*No such file")
            string(APPEND report "  ${escape} was not reported\n${offences}")
        endif()
    endforeach()
    if(report)
        message(FATAL_ERROR "The check missed an escape:\n${report}")
    endif()
    return()
endif()

foreach(index IN LISTS units)
    string(JSON command GET "${database}" ${index} command)
    string(JSON directory GET "${database}" ${index} directory)
    string(JSON unit GET "${database}" ${index} file)
    file(REAL_PATH "${unit}" unit)
    dependency_offences(offences "${command}" "${directory}" "${unit}")
    if(offences)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${unit}")
        string(APPEND report "  ${shown}:\n${offences}")
    endif()
endforeach()
if(report)
    message(FATAL_ERROR "Program code depends on what only the platform layers may:\n${report}")
endif()
