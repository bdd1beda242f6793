/* A small exercise as a student writes it, in the variants that the grading test needs: a
 * blue rectangle and a greeting, a key awaited, then a red disc and the key's code printed.
 * The variant is chosen at build time: EXERCISE_CORRECT, EXERCISE_COLOUR_OFF (the rectangle
 * three colour units off), EXERCISE_MOVED (drawn four pixels to the right), EXERCISE_SPACES
 * (its line printed with other spaces), EXERCISE_CRASH (a null write once the key came),
 * EXERCISE_ENDLESS (an endless loop before waiting), EXERCISE_POLLING (asks for events for ever
 * instead of ending). */
#include <ZARN/ZARN_all.h>
#include <stdio.h>

int main(void) {
    int touche = 0;
    int gauche = 20;
    ZARN_Color bleu = ZARN_rgba(32, 64, 192, 255);
#ifdef EXERCISE_COLOUR_OFF
    bleu = ZARN_rgba(35, 67, 195, 255);
#endif
#ifdef EXERCISE_MOVED
    gauche = 24;
#endif
    ZARN_create_window("Exercice", "Exercice", 160, 120);
    ZARN_draw_filled_rectangle(gauche, 20, 60, 40, bleu);
    ZARN_draw_text(10, 80, "Bonjour", ZARN_rgba(255, 255, 255, 255));
    ZARN_actualise_window();
#ifdef EXERCISE_ENDLESS
    for (volatile unsigned i = 0;; i = i + 1) {
    }
#endif
    ZARN_wait_keyboard(&touche, NULL, NULL);
#ifdef EXERCISE_CRASH
    *(volatile int*)0 = 1;
#endif
    ZARN_draw_filled_circle(120, 40, 15, ZARN_rgba(255, 0, 0, 255));
    ZARN_actualise_window();
#ifdef EXERCISE_SPACES
    printf("touche  %d \n\n", touche);
#else
    printf("touche %d\n", touche);
#endif
    ZARN_wait_seconds(1);
#ifdef EXERCISE_POLLING
    for (;;)
        ZARN_get_event(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
#endif
    ZARN_free_window();
    return 0;
}
