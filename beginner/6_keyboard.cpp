// Exemple : attendre l'appui d'une touche du clavier, puis dire si c'était la touche k.
// Fonctions présentées : ZARN_wait_keyboard, les codes de touches ZARN_KEYBOARD_...
#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int touche;  // le code de la touche appuyée, rempli par ZARN_wait_keyboard

    // Initialisation
    ZARN_create_window("beginner - 6 - keyboard", "keyboard", 640, 480);
    ZARN_draw_text(10, 10, "Appuyez sur la touche k", ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();

    // On attend une touche. Le modificateur et le caractère ne nous intéressent pas :
    // on passe NULL à leur place.
    ZARN_wait_keyboard(&touche, NULL, NULL);

    // On compare seulement le code de la touche.
    if (touche == ZARN_KEYBOARD_k)
        ZARN_draw_text(10, 30, "Bien !", ZARN_rgba(0, 255, 0, 255));
    else
        ZARN_draw_text(10, 30, "Vous n'avez pas appuyé sur la touche k", ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();
    ZARN_wait_seconds(2);

    // Libération
    ZARN_free_window();
    return 0;
}
