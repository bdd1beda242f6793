/* A program built for Windows' universal C runtime (UCRT) rather than msvcrt: it imports one of
 * ucrtbase.dll's own functions, as every program of a UCRT toolchain does. The library must
 * tell, in one line when it starts, which toolchain to use. */
#include <ZARN/ZARN_all.h>

#include <stdio.h>

extern int __stdio_common_vfprintf();

int main(void) {
    volatile void* imported = (void*)__stdio_common_vfprintf;
    (void)imported;
    printf("%d\n", ZARN_path_is_absolute("C:/jeux"));
    return 0;
}
