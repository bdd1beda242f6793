// Exemple : trois façons de traiter la composante alpha (la transparence) d'une image
// dessinée sur un fond vert : l'alpha du fichier, pas d'alpha (tout opaque), puis un alpha
// uniforme qui mélange l'image et le fond à parts presque égales.
// Fonctions présentées : ZARN_set_alpha_on_image, avec ZARN_load_image et ZARN_draw_image.
#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_image.h>
#include <ZARN/ZARN_shape.h>
#include <ZARN/ZARN_text.h>
#include <ZARN/ZARN_wait.h>
#include <ZARN/ZARN_window.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation : une fenêtre toute verte et les deux images
    ZARN_create_window("advanced - 7 - transparency", "transparency", 640, 480);
    ZARN_draw_filled_rectangle(0, 0, 640, 480, ZARN_rgba(0, 255, 0, 255));
    ZARN_Image* blue_image = ZARN_load_image("./data/images/blue_image.png");
    ZARN_Image* red_image = ZARN_load_image("./data/images/red_image.png");

    // colonne 1 : l'alpha d'origine, celui des fichiers PNG.
    // Les légendes ont le bord et le fond verts : seul le texte noir se voit.
    ZARN_draw_adapted_text_box(100, 40, "avec la composante\nalpha d'origine", 4,
                               ZARN_rgba(0, 255, 0, 255), ZARN_rgba(0, 0, 0, 255),
                               ZARN_rgba(0, 255, 0, 255), ZARN_TEXT_CENTER);
    ZARN_draw_image(blue_image, 47, 113);
    ZARN_draw_image(red_image, 47, 306);
    // la paire : l'image rouge, dessinée après la bleue, la recouvre en partie
    ZARN_draw_image(blue_image, 187, 185);
    ZARN_draw_image(red_image, 187, 234);

    // colonne 2 : alpha 255 partout, l'image couvre complètement le fond,
    // même là où le fichier était transparent
    ZARN_set_alpha_on_image(255, red_image);
    ZARN_set_alpha_on_image(255, blue_image);
    ZARN_draw_adapted_text_box(330, 20, "sans la\ncomposante\nalpha", 4,
                               ZARN_rgba(0, 255, 0, 255), ZARN_rgba(0, 0, 0, 255),
                               ZARN_rgba(0, 255, 0, 255), ZARN_TEXT_CENTER);
    ZARN_draw_image(blue_image, 328, 113);
    ZARN_draw_image(red_image, 328, 306);

    // colonne 3 : alpha 127 partout, le fond vert se voit à travers toute l'image.
    // Ce qui est déjà dessiné ne change pas : seuls les dessins suivants ont le nouvel alpha.
    ZARN_set_alpha_on_image(127, red_image);
    ZARN_set_alpha_on_image(127, blue_image);
    ZARN_draw_adapted_text_box(435, 20, "la composante alpha\nest remplacée par une\ncomposante uniforme", 4,
                               ZARN_rgba(0, 255, 0, 255), ZARN_rgba(0, 0, 0, 255),
                               ZARN_rgba(0, 255, 0, 255), ZARN_TEXT_CENTER);
    ZARN_draw_image(blue_image, 468, 113);
    ZARN_draw_image(red_image, 468, 306);

    // tout apparaît d'un coup, pendant 20 secondes
    ZARN_actualise_window();
    ZARN_wait_seconds(20);

    // libération
    ZARN_free_image(blue_image);
    ZARN_free_image(red_image);
    ZARN_free_window();
    return 0;
}
