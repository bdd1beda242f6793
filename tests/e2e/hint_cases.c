/* The small programs of the hint tests, one per value of HINT_CASE: each opens a window and
 * does what a student's first programs do, showing its drawings or forgetting to. */
#include <stdio.h>

#include <ZARN/ZARN_all.h>

/* Polls for `milliseconds`, as an event loop that never shows its window does. */
static inline void poll_for(int milliseconds) {
    int start = ZARN_get_time();
    while (ZARN_get_time() - start < milliseconds)
        ZARN_get_event(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
}

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    ZARN_create_window("hint", "hint", 320, 200);
#if HINT_CASE == 1 /* draws, then two blocking waits: told once, at the first */
    ZARN_draw_text(10, 10, "Bonjour !", ZARN_rgba(255, 0, 255, 255));
    ZARN_wait_seconds(1);
    ZARN_wait_seconds(0);
    fputs("après les attentes\n", stderr); /* the hint came before, not at the end */
#elif HINT_CASE == 2                       /* draws, frees the window and ends */
    ZARN_draw_filled_rectangle(10, 10, 50, 50, ZARN_rgba(255, 0, 0, 255));
    ZARN_free_window();
#elif HINT_CASE == 3                       /* draws and returns with the window open */
    ZARN_draw_line(0, 0, 100, 100, ZARN_rgba(0, 255, 0, 255));
#elif HINT_CASE == 4                       /* draws, then an event loop that never shows, after a size change */
    ZARN_draw_text(10, 10, "Bonjour !", ZARN_rgba(255, 0, 255, 255));
    ZARN_change_window_size(400, 300);
    poll_for(2500);
    fputs("après la boucle\n", stderr); /* the hint came before, not at the end */
    ZARN_free_window();
#elif HINT_CASE == 5                       /* draws, polls briefly, then shows: never told */
    ZARN_draw_text(10, 10, "Bonjour !", ZARN_rgba(255, 0, 255, 255));
    poll_for(400);
    ZARN_actualise_window();
    poll_for(1500);
    ZARN_draw_text(10, 40, "encore", ZARN_rgba(255, 0, 255, 255));
    ZARN_wait_seconds(0);
    ZARN_free_window();
#elif HINT_CASE == 6                       /* draws nothing, changes its size and waits: never told */
    ZARN_change_window_size(400, 300);
    ZARN_wait_seconds(1);
    poll_for(1500);
    ZARN_free_window();
#endif
    return 0;
}
