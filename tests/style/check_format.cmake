# Fails when a C++ source of the project is not formatted as .clang-format
# says; prints what clang-format would change.
#
#   cmake -DSOURCE_DIR=<repository> -DCLANG_FORMAT=<program> -P check_format.cmake
set(sources "")
foreach(folder IN ITEMS app docview sound res platform testkit tests bench tools)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    list(APPEND sources ${found})
endforeach()
list(SORT sources)
execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror ${sources}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result ERROR_VARIABLE differences)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Sources not formatted as .clang-format says (run clang-format -i on them):\n"
                        "${differences}")
endif()
