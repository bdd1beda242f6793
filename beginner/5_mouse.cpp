// Exemple : attendre un clic de souris, puis dessiner un cercle à l'endroit cliqué.
// Fonctions présentées : ZARN_wait_mouse, ZARN_draw_circle.
#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int x, y;  // la position du clic, remplie par ZARN_wait_mouse()

    // Initialisation : la consigne, affichée avant l'attente.
    ZARN_create_window("beginner - 5 - mouse", "mouse", 640, 480);
    ZARN_draw_text(10, 10,
                   "Cliquez sur la fenêtre à l'aide de la souris pour faire apparaître un cercle",
                   ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();

    // On attend un clic : x et y reçoivent sa position dans la fenêtre.
    ZARN_wait_mouse(&x, &y);

    // Le cercle est centré sur le clic, même s'il dépasse de la fenêtre ; la consigne reste.
    ZARN_draw_circle(x, y, 30, ZARN_rgba(255, 0, 0, 255));
    ZARN_actualise_window();
    ZARN_wait_seconds(1);

    // Libération
    ZARN_free_window();
    return 0;
}
