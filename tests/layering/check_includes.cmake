# Fails when program code (app/, docview/, sound/, res/) includes a Qt,
# OpenAL or X header, or reaches into a platform layer by its folder instead
# of through the layer's public headers ("afx/...", "dsound/...").
#
#   cmake -DSOURCE_DIR=<repository> -P check_includes.cmake
set(forbidden
    "<Q[A-Za-z]*>"          # Qt classes
    "<Qt[A-Za-z]*/"         # Qt module paths
    "<q[a-z_]*\\.h>"        # Qt's lower-case headers
    "<AL/"                  # OpenAL
    "<X11/"
    "<xcb/"
    "\"platform/")          # a layer's private files
set(offences "")
foreach(folder IN ITEMS app docview sound res)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
         "${SOURCE_DIR}/${folder}/*.h.in")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            foreach(pattern IN LISTS forbidden)
                if(line MATCHES "include[ \t]*${pattern}")
                    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
                    string(APPEND offences "  ${shown}: ${line}\n")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()
if(offences)
    message(FATAL_ERROR "Program code includes what only the platform layers may:\n${offences}")
endif()
