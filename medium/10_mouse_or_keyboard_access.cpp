// Exemple : demander directement l'état du clavier et de la souris, sans événements ni
// attentes : la touche a est-elle enfoncée, où est la souris, le bouton gauche est-il enfoncé ?
// Fermer la fenêtre termine le programme.
// Fonctions présentées : ZARN_get_keyboard_state, ZARN_get_mouse_position,
// ZARN_get_mouse_button_state.
#include <stdio.h>

#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 480;
    int x, y;
    char message[100];

    // Initialisation
    ZARN_create_window("medium - 4 events", "4 events", width, height);

    // Boucle sans fin : à chaque tour, on redessine l'état des appareils tel qu'il est.
    while (1) {
        ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(0, 0, 0, 255));

        // La touche a
        if (ZARN_get_keyboard_state(ZARN_KEYBOARD_a) == ZARN_PRESSED)
            ZARN_draw_text(0, 20, "L'utilisateur est en train d'appuyer sur la touche a",
                           ZARN_rgba(0, 255, 0, 255));
        else
            ZARN_draw_text(0, 20, "L'utilisateur n'est pas en train d'appuyer sur la touche a",
                           ZARN_rgba(0, 255, 0, 255));

        // La position de la souris
        ZARN_get_mouse_position(&x, &y);
        snprintf(message, 100, "Position de la souris : (%d, %d)", x, y);
        ZARN_draw_text(0, 40, message, ZARN_rgba(0, 255, 0, 255));

        // Le bouton gauche seulement
        if (ZARN_get_mouse_button_state(ZARN_BUTTON_LEFT) == ZARN_PRESSED)
            ZARN_draw_text(0, 60, "L'utilisateur est en train de cliquer sur le bouton gauche de la souris.",
                           ZARN_rgba(0, 255, 0, 255));
        else
            ZARN_draw_text(0, 60, "L'utilisateur n'est pas en train de cliquer sur le bouton gauche de la souris.",
                           ZARN_rgba(0, 255, 0, 255));

        ZARN_actualise_window();
    }
}
