// Exemple : passer du mode fenêtre au plein écran, à deux tailles de fenêtre. Quatre étapes,
// une touche chacune : 640 x 480 en fenêtre, puis en plein écran, puis 550 x 160 en fenêtre,
// puis en plein écran.
// Fonctions présentées : ZARN_enable_full_screen, ZARN_disable_full_screen,
// ZARN_is_full_screen, ZARN_change_window_size, ZARN_get_window_width,
// ZARN_get_window_height, ZARN_draw_rectangle.
#include <stdio.h>

#include <ZARN/ZARN_all.h>

// Dessine tout l'écran pour la taille et le mode actuels, demandés à la bibliothèque.
void affichage()
{
    int width, height;
    char message[100];

    width = ZARN_get_window_width();
    height = ZARN_get_window_height();

    // Le fond jaune et son cadre rouge.
    ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(255, 255, 0, 255));
    ZARN_draw_rectangle(0, 0, width, height, ZARN_rgba(255, 0, 0, 255));

    // Les lignes sont placées à partir du milieu de la fenêtre.
    ZARN_draw_text(10, height / 2 - 70, "Différentes résolutions d'écran vont défiler.",
                   ZARN_rgba(0, 0, 0, 255));
    ZARN_draw_text(10, height / 2 - 50,
                   "Ces résolutions seront testées en mode plein écran et en mode fenêtre.",
                   ZARN_rgba(0, 0, 0, 255));
    ZARN_draw_text(10, height / 2 - 30, "Veuillez attendre la fin de la démonstration.",
                   ZARN_rgba(0, 0, 0, 255));

    snprintf(message, 100, "Résolution : %d X %d", width, height);
    ZARN_draw_text(10, height / 2, message, ZARN_rgba(0, 0, 0, 255));

    if (ZARN_is_full_screen())
        ZARN_draw_text(10, height / 2 + 20, "Mode : Plein écran", ZARN_rgba(0, 0, 0, 255));
    else
        ZARN_draw_text(10, height / 2 + 20, "Mode : fenêtre", ZARN_rgba(0, 0, 0, 255));

    ZARN_draw_text(10, height / 2 + 50, "Appuyer sur une touche pour continuer.",
                   ZARN_rgba(255, 0, 0, 255));
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // Étape 1 : 640 x 480 en mode fenêtre.
    ZARN_create_window("medium - 8 - full screen", "full screen", 640, 480);
    affichage();
    ZARN_wait_keyboard(NULL, NULL, NULL);

    // Étape 2 : la même taille en plein écran.
    ZARN_enable_full_screen();
    affichage();
    ZARN_wait_keyboard(NULL, NULL, NULL);

    // Étape 3 : la taille change pendant le plein écran ; c'est aussi la taille de la
    // fenêtre quand on revient en mode fenêtre.
    ZARN_change_window_size(550, 160);
    ZARN_disable_full_screen();
    affichage();
    ZARN_wait_keyboard(NULL, NULL, NULL);

    // Étape 4 : 550 x 160 en plein écran.
    ZARN_enable_full_screen();
    affichage();
    ZARN_wait_keyboard(NULL, NULL, NULL);

    // Libération : le plein écran se termine avec la fenêtre.
    ZARN_free_window();
    return 0;
}
