// Exemple : lire le clavier par les événements, sans attente bloquante. On compte les appuis
// sur les touches ; relâcher la touche q termine le programme.
// Fonctions présentées : ZARN_get_event, le type ZARN_Event.
#include <stdio.h>

#include <ZARN/ZARN_all.h>

// Redessine toute la fenêtre avec le nombre d'appuis, puis l'affiche.
void affichage(int nb, int width, int height)
{
    char message[100];
    ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(0, 0, 0, 255));
    ZARN_draw_text(10, 10, "Appuyer sur   q    pour quitter !", ZARN_rgba(0, 255, 0, 255));
    snprintf(message, 100, "Nombre de fois que l'on a appuyé sur une touche : %i", nb);
    ZARN_draw_text(10, 40, message, ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 460;
    int nb;
    // -1 : aucune touche n'a encore été lue, le test de sortie ne peut pas réussir.
    int sym = -1, mod = -1, state = -1;
    ZARN_Event event;

    // Initialisation
    ZARN_create_window("medium - 1 - keyboard events", "keyboard events", width, height);
    nb = 0;
    affichage(nb, width, height);

    // Boucle : un événement par tour, sans pause (ZARN_get_event n'attend jamais).
    do {
        event = ZARN_get_event(&sym, &mod, NULL, NULL, NULL, NULL, NULL, NULL, &state);
        if (event == ZARN_KEY) {
            if (state == ZARN_PRESSED)
                nb++;
            affichage(nb, width, height);  // à l'appui comme au relâchement
        }
    } while (!(sym == ZARN_KEYBOARD_q && state == ZARN_RELEASED));

    // Libération
    ZARN_free_window();
    return 0;
}
