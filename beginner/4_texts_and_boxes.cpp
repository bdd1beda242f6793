// Exemple : trois façons d'écrire du texte, un texte simple, une boîte qui s'adapte à son
// texte et une boîte de taille donnée.
// Fonctions présentées : ZARN_draw_text, ZARN_draw_adapted_text_box, ZARN_draw_text_box.
#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    const int taille_interlinge = 9;  // espace en pixels entre deux lignes d'une boîte

    // Initialisation
    ZARN_create_window("beginner - 4 - texts and boxes", "texts and boxes", 640, 480);

    // Un texte simple, sur une seule ligne.
    ZARN_draw_text(10, 10,
                   "Simple texte. Avec draw_text() vous ne devez pas utiliser de retour à la ligne.",
                   ZARN_rgba(255, 0, 255, 255));

    // Une boîte ajustée au texte, lignes centrées ; "\n" passe à la ligne.
    ZARN_draw_adapted_text_box(10, 50,
                               "Exemple de boîte dont le contour\ns'adapte\nà la taille du texte.",
                               taille_interlinge, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                               ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);

    // La même chose, lignes justifiées à gauche.
    ZARN_draw_adapted_text_box(10, 150,
                               "Même chose,\nmais le texte\nest justifié à gauche\nde la fenêtre.",
                               taille_interlinge, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                               ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_LEFT);

    // Une boîte de 600 x 150 pixels : le bloc de texte est centré dedans.
    ZARN_draw_text_box(10, 280, 600, 150,
                       "Cette fois-ci,\nla taille de la boîte ne correspond pas à l'espace couvert "
                       "par le texte.\nLa boîte est ici plus grande.",
                       taille_interlinge, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                       ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_LEFT, ZARN_HORIZONTAL_CENTER,
                       ZARN_VERTICAL_CENTER);

    // Tout apparaît d'un coup, pendant 15 secondes.
    ZARN_actualise_window();
    ZARN_wait_seconds(15);

    // Libération
    ZARN_free_window();
    return 0;
}
