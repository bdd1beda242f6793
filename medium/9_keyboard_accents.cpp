// Exemple : afficher le caractère que produit une touche, lettres accentuées comprises, au
// lieu du code de la touche. Échap termine le programme.
// Fonctions présentées : ZARN_wait_keyboard (son troisième paramètre, le caractère),
// ZARN_convert_unicode_to_string.
#include <stdlib.h>

#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int touche;
    int unicode = 0;  // le caractère de la touche, en code Unicode
    char* text;

    // Initialisation
    touche = 0;
    ZARN_create_window("medium - 9 - keyboard accents", "keyboard accents", 640, 480);
    ZARN_draw_text(10, 10, "Vous pouvez faire apparaitre les caractères accentué !", ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();

    // Boucle : une touche par tour. Le test a lieu avant l'attente, donc le caractère
    // d'Échap est encore affiché avant la sortie.
    while (touche != ZARN_KEYBOARD_ESCAPE) {
        ZARN_wait_keyboard(&touche, NULL, &unicode);

        // On efface sous la consigne, qui reste affichée.
        ZARN_draw_filled_rectangle(0, 50, 640, 480, ZARN_rgba(0, 0, 0, 255));

        // Le caractère devient une chaîne UTF-8, que l'on doit libérer avec free.
        text = ZARN_convert_unicode_to_string(unicode);
        ZARN_draw_text(10, 100, text, ZARN_rgba(0, 255, 0, 255));
        free(text);
        ZARN_actualise_window();
    }
    ZARN_wait_seconds(2);

    // Libération
    ZARN_free_window();
    return 0;
}
