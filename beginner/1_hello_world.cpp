// Exemple : ouvrir une fenêtre, y écrire un texte, l'afficher dix secondes.
// Fonctions présentées : ZARN_create_window, ZARN_rgba, ZARN_draw_text,
// ZARN_actualise_window, ZARN_wait_seconds, ZARN_free_window.
#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // Initialisation : une fenêtre de 640 x 480 pixels, noire au départ.
    ZARN_create_window("beginner - 1 - hello world", "hello world", 640, 480);

    // On dessine le texte en magenta : il n'apparaît qu'après ZARN_actualise_window().
    ZARN_Color magenta = ZARN_rgba(255, 0, 255, 255);
    ZARN_draw_text(10, 120, "Bonjour !", magenta);
    ZARN_actualise_window();

    // On laisse le texte à l'écran pendant 10 secondes.
    ZARN_wait_seconds(10);

    // Libération
    ZARN_free_window();
    return 0;
}
