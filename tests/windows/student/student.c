/* A student's C program built against the unpacked zip: the library's strings freed with the
 * program's own free(), a formatted number through the library's printf, a path with an
 * accent. tools/test_windows.sh builds it with gcc, with g++, with pkg-config and with CMake. */
#include <ZARN/ZARN_all.h>

#include <stdio.h>
#include <stdlib.h>

int main(void) {
    char* path = ZARN_build_path("C:\\jeux\\", "images", "été.png", NULL);
    char* base = ZARN_get_base_name(path);
    char* folder = ZARN_get_directory_name(path);
    printf("%s|%s|%s|%d\n", path, base, folder, ZARN_path_is_absolute(path));
    free(path);
    free(base);
    free(folder);
    return 0;
}
