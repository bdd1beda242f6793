// Exemple : écrire une ligne avec une police TrueType chargée depuis un fichier, au lieu de
// la police de la bibliothèque.
// Fonctions présentées : ZARN_load_font, ZARN_draw_text_with_font, ZARN_free_font.
#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_font.h>
#include <ZARN/ZARN_wait.h>
#include <ZARN/ZARN_window.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation : la fenêtre, puis la police en taille 20
    ZARN_create_window("advanced - 2 - font", "font", 640, 480);
    ZARN_Font* font = ZARN_load_font("./data/font/Garuda-Oblique.ttf", 20);

    // dessin : attention, la police se donne avant la couleur
    ZARN_draw_text_with_font(10, 10, "Le texte est écrit avec la font Garuda-Oblique.", font,
                             ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();
    ZARN_wait_seconds(5);

    // libération : la police d'abord, tant que la fenêtre existe encore
    ZARN_free_font(font);
    ZARN_free_window();
    return 0;
}
