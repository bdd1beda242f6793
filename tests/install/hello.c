/* A student's first program, built against an installed ZARN through pkg-config:
 *   cc hello.c $(pkg-config --cflags --libs zarn-0)
 * It opens a window, writes a text, shows it, and says on standard output that it ran. */
#include <ZARN/ZARN_all.h>
#include <stdio.h>

int main(void) {
    ZARN_create_window("Mon programme", "programme", 320, 200);
    ZARN_draw_text(10, 10, "Bonjour !", ZARN_rgba(255, 255, 255, 255));
    ZARN_actualise_window();
    printf("%s %s : fenêtre de %d x %d\n", ZARN_get_package_name(), ZARN_get_version(),
           ZARN_get_window_width(), ZARN_get_window_height());
    ZARN_free_window();
    return 0;
}
