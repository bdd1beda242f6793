# The facilities are the same on every platform: no header or call that only POSIX systems
# have may appear in the library's sources outside src/platform/, where each platform's own
# files live. Lists each one found as "file:line: what", and fails if there is any.
#   cmake -DSOURCES=<folder holding the sources, platform/ beneath it> -P check_posix.cmake
set(posix_headers unistd.h fcntl.h pwd.h grp.h dlfcn.h poll.h dirent.h termios.h pthread.h
    libgen.h strings.h spawn.h semaphore.h syslog.h)
set(posix_calls fork vfork execv execve execvp execl waitpid pipe pipe2 dup dup2 fdopen fileno
    getcwd getpid getppid getuid geteuid getpwuid getpwuid_r getpwnam localtime_r gmtime_r
    clock_gettime clock_nanosleep nanosleep usleep realpath readlink symlink openat fstatat
    fstat lstat mkfifo isatty sysconf setenv unsetenv mmap munmap dlopen dlsym dlclose kill
    poll fcntl ioctl sigaction strerror_r)
list(JOIN posix_headers "|" header_names)
string(REPLACE "." "\\." header_names "${header_names}")
list(JOIN posix_calls "|" call_names)

get_filename_component(SOURCES "${SOURCES}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*.cpp ${SOURCES}/*.h ${SOURCES}/*.c)
set(found "")
foreach(file ${files})
    if(file MATCHES "^platform/")
        continue()
    endif()
    file(STRINGS ${SOURCES}/${file} lines)
    set(number 0)
    set(in_comment FALSE)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        # Comments and string literals out: what they name is not used.
        if(in_comment)
            if(NOT line MATCHES "\\*/")
                continue()
            endif()
            string(REGEX REPLACE "^.*\\*/" "" line "${line}")
            set(in_comment FALSE)
        endif()
        string(REGEX REPLACE "/\\*.*\\*/" "" line "${line}")
        if(line MATCHES "/\\*")
            string(REGEX REPLACE "/\\*.*$" "" line "${line}")
            set(in_comment TRUE)
        endif()
        string(REGEX REPLACE "//.*$" "" line "${line}")
        string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" line "${line}")
        if(line MATCHES "#[ \t]*include[ \t]*<((${header_names})|sys/[a-z_]+\\.h|X11/[A-Za-z_]+\\.h)>")
            list(APPEND found "${file}:${number}: <${CMAKE_MATCH_1}>")
        endif()
        # A call of the global function, not of a member that has the same name.
        if(line MATCHES "(^|[^A-Za-z0-9_.>])(${call_names})[ \t]*\\(")
            list(APPEND found "${file}:${number}: ${CMAKE_MATCH_2}()")
        endif()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "POSIX-only headers or calls outside platform/ (move them behind "
        "src/platform.h):\n  ${text}")
endif()
message(STATUS "no POSIX-only header or call outside platform/ in ${SOURCES}")
