// Exemple : suivre la souris par les événements. On compte les mouvements et on écrit la
// position de la souris là où elle se trouve ; un clic termine le programme.
// Fonctions présentées : ZARN_get_event avec ZARN_MOUSE_MOTION et ZARN_MOUSE_BUTTON.
#include <stdio.h>

#include <ZARN/ZARN_all.h>

// Redessine toute la fenêtre : consigne, nombre de mouvements, position près du pointeur.
void affichage(int nb, int x, int y, int width, int height)
{
    char message[100];
    ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(0, 0, 0, 255));
    ZARN_draw_text(10, 10, "Cliquez pour quitter !", ZARN_rgba(0, 255, 0, 255));
    snprintf(message, 100, "Nombre de fois que la souris a bougé : %i", nb);
    ZARN_draw_text(10, 40, message, ZARN_rgba(0, 255, 0, 255));
    snprintf(message, 100, "(%d,%d)", x, y);
    ZARN_draw_text(x, y, message, ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 460;
    int nb, x, y;
    ZARN_Event event;

    // Initialisation
    ZARN_create_window("medium - 2 - mouse events", "mouse events", width, height);
    x = 0;
    y = 0;
    nb = 0;
    affichage(nb, x, y, width, height);

    // Boucle : on s'arrête au premier événement d'un bouton de la souris.
    for (;;) {
        event = ZARN_get_event(NULL, NULL, NULL, NULL, NULL, &x, &y, NULL, NULL);
        if (event == ZARN_MOUSE_MOTION) {
            nb++;
            affichage(nb, x, y, width, height);
        } else if (event == ZARN_MOUSE_BUTTON) {
            break;
        }
    }

    // Libération
    ZARN_free_window();
    return 0;
}
