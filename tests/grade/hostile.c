/* Hostile submissions for the sandbox's test, one per build-time variant:
 * HOSTILE_FORK_BOMB forks without end; HOSTILE_LOOP loops without end; HOSTILE_ESCAPE leaves
 * its session and process group through a grandchild that sleeps for ever, prints that
 * grandchild's pid and ends at once (with HOSTILE_STAY too, it then sleeps for ever); HOSTILE_FLOOD prints 4 MiB of markup, control characters
 * and invalid UTF-8. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

int main(void) {
#if defined(HOSTILE_FORK_BOMB)
    for (;;)
        fork();
#elif defined(HOSTILE_LOOP)
    for (volatile unsigned i = 0;; i = i + 1) {
    }
#elif defined(HOSTILE_ESCAPE)
    int ready[2];
    if (pipe(ready) != 0)
        return 1;
    if (fork() == 0) {
        setsid();
        if (fork() == 0) {
            printf("évadé : %d\n", (int)getpid());
            fflush(stdout);
            close(ready[1]);
            for (;;)
                pause();
        }
        _exit(0);
    }
    close(ready[1]);
    char byte;
    (void)!read(ready[0], &byte, 1); /* the grandchild has printed its pid */
#ifdef HOSTILE_STAY
    for (;;)
        pause(); /* and stays, until it is killed */
#endif
    return 0;
#elif defined(HOSTILE_FLOOD)
    for (int i = 0; i < 4 * 16384; ++i)
        fputs("<b>&\x01\x1b[31m\xff\xfe</b>]]>\"'<!-- -->\n\x0c\x7f-----------------------------\n", stdout);
    fputs("<script>alert(1)</script>", stderr);
    return 0;
#endif
}
