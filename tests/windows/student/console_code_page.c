/* The console's output code page around the library: loaded, it makes the console show UTF-8;
 * unloaded, the console has its own code page back (it belongs to the shell too). Prints the
 * code page before, while and after the library named by its argument is loaded.
 * tools/test_windows.sh runs it in a console (a terminal that Wine makes one of) and without. */
#include <windows.h>

#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SetConsoleOutputCP(850);
    const UINT before = GetConsoleOutputCP();
    HMODULE library = LoadLibraryA(argv[1]);
    const UINT during = GetConsoleOutputCP();
    if (library) FreeLibrary(library);
    const UINT after = GetConsoleOutputCP();
    printf("%u %u %u %d\n", before, during, after, library != NULL);
    return 0;
}
