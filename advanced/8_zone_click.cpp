// Exemple : savoir sur quelle zone d'une image on a cliqué. La carte cache dans sa
// composante alpha le code du pays de chaque pixel (1 Espagne, 2 France, 3 Italie,
// 4 Portugal, 0 ailleurs) ; un clic écrit le nom du pays cliqué, Échap termine.
// Fonctions présentées : ZARN_get_image_size, ZARN_get_pixel_on_image,
// ZARN_change_window_size.
#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_event.h>
#include <ZARN/ZARN_image.h>
#include <ZARN/ZARN_keyboard.h>
#include <ZARN/ZARN_text.h>
#include <ZARN/ZARN_wait.h>
#include <ZARN/ZARN_window.h>

#include <stddef.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation : le nom du pays de chaque code (le code sert d'indice)
    int width = 640;
    int height = 480;
    const char* code_to_country[6] = {"", "Espagne", "France", "Italie", "Portugal", NULL};
    int event_type;
    int touche = 0;
    int x = 0;
    int y = 0;
    int alpha = 0;

    ZARN_create_window("advanced - 8 - zone click", "zone click", width, height);

    // La carte est chargée deux fois : map garde ses codes et n'est jamais dessinée ;
    // display_map est rendue opaque, sinon avec un alpha de 0 à 4 on ne la verrait pas.
    ZARN_Image* map = ZARN_load_image("./data/images/map.png");
    ZARN_Image* display_map = ZARN_load_image("./data/images/map.png");
    ZARN_set_alpha_on_image(255, display_map);

    // la fenêtre prend la taille de la carte : un pixel de la fenêtre = un pixel de la carte
    ZARN_get_image_size(map, &width, &height);
    ZARN_change_window_size(width, height);
    ZARN_draw_image(display_map, 0, 0);
    ZARN_actualise_window();

    // boucle : une touche ou un clic à chaque tour, jusqu'à la touche Échap
    do {
        event_type = ZARN_wait_keyboard_or_mouse(&touche, NULL, NULL, &x, &y);
        if (event_type == ZARN_MOUSE_BUTTON) {
            // redessiner la carte efface le nom écrit au clic précédent
            ZARN_draw_image(display_map, 0, 0);
            // le code se lit dans la copie intacte : l'autre a un alpha de 255 partout
            ZARN_get_pixel_on_image(map, x, y, NULL, NULL, NULL, &alpha);
            // un alpha hors du tableau (autre carte que la nôtre) n'écrit rien
            if (alpha < 0 || alpha > 5) {
                alpha = 5;
            }
            ZARN_draw_text(x, y, code_to_country[alpha], ZARN_rgba(165, 42, 42, 255));
            ZARN_actualise_window();
        }
    } while (!(event_type == ZARN_KEY && touche == ZARN_KEYBOARD_ESCAPE));

    // libération
    ZARN_free_image(display_map);
    ZARN_free_image(map);
    ZARN_free_window();
    return 0;
}
