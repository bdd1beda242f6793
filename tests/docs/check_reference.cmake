# Checks that a reference page names every function that the library exports.
#   cmake -DLIBRARY=<libZARN-0.so> -DREFERENCE=<file.md> -P check_reference.cmake
#   cmake -DSYMBOLS=<nm output> -DREFERENCE=<file.md> -P check_reference.cmake
# The functions are the library's own answer, its exported ZARN_ functions (the text, or weak,
# symbols that `nm -D --defined-only` lists), so that no reading of the headers can miss one.
# The page must show each as `name(`. Each missing one is named.
cmake_minimum_required(VERSION 3.19)
if(NOT REFERENCE OR (NOT LIBRARY AND NOT SYMBOLS))
    message(FATAL_ERROR "usage: cmake -DLIBRARY=<library>|-DSYMBOLS=<file> -DREFERENCE=<file> -P check_reference.cmake")
endif()

if(LIBRARY)
    execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "nm cannot read ${LIBRARY}: ${error}")
    endif()
else()
    file(READ ${SYMBOLS} listing)
endif()
string(REGEX MATCHALL "[ \t][TW][ \t]+ZARN_[A-Za-z0-9_]+" functions "${listing}")

file(READ "${REFERENCE}" reference)
set(exported "")
set(missing "")
foreach(entry ${functions})
    string(REGEX REPLACE "^[ \t][TW][ \t]+" "" name "${entry}")
    list(APPEND exported ${name})
    string(FIND "${reference}" "${name}(" at)
    if(at EQUAL -1)
        list(APPEND missing "${name}")
    endif()
endforeach()
list(LENGTH exported count)
if(count EQUAL 0)
    message(FATAL_ERROR "no exported ZARN_ function found")
endif()
if(missing)
    list(JOIN missing "\n  " lines)
    message(FATAL_ERROR "${REFERENCE} does not name these functions:\n  ${lines}")
endif()
message(STATUS "${count} functions, all named in ${REFERENCE}")
