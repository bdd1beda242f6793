// Exemple : charger une image PNG, l'ajuster pour qu'elle tienne dans un carré de 300 x 300
// pixels sans la déformer, l'afficher deux secondes en haut à gauche.
// Fonctions présentées : ZARN_load_image, ZARN_resize_image_with_proportions,
// ZARN_draw_image, ZARN_free_image.
#include <ZARN/ZARN_image.h>
#include <ZARN/ZARN_wait.h>
#include <ZARN/ZARN_window.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation : la fenêtre, puis l'image lue dans le dossier data
    ZARN_create_window("advanced - 6 - image", "image", 640, 480);
    ZARN_Image* image = ZARN_load_image("./data/images/daxi_zarn.png");

    // L'image est agrandie ou réduite à la plus grande taille qui tient dans 300 x 300 :
    // le rapport largeur / hauteur est gardé, donc le plus grand côté vaut 300.
    ZARN_resize_image_with_proportions(image, 300, 300);

    // dessin : le coin haut gauche de l'image au coin haut gauche de la fenêtre ;
    // le reste de la fenêtre reste noir
    ZARN_draw_image(image, 0, 0);
    ZARN_actualise_window();
    ZARN_wait_seconds(2);

    // libération : l'image avant la fenêtre
    ZARN_free_image(image);
    ZARN_free_window();
    return 0;
}
