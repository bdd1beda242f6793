// Exemple : une créature découpée dans une image marche de gauche à droite et revient,
// avec un bruit de pas, à 24 images par seconde. Échap termine.
// Fonctions présentées : ZARN_copy_partial_image, ZARN_create_animation_sequence,
// ZARN_add_frame_in_animation_sequence, ZARN_create_animation, ZARN_play_animation,
// ZARN_play_revert_animation, ZARN_update_animation, ZARN_draw_animation,
// ZARN_turn_on_sound_on_animation, ZARN_change_sound_volume_on_animation,
// ZARN_change_frame_rate, ZARN_delay_according_to_frame_rate, ZARN_free_animation,
// ZARN_free_animation_sequence.
#include <stddef.h>

#include <ZARN/ZARN_animation.h>
#include <ZARN/ZARN_audio.h>
#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_event.h>
#include <ZARN/ZARN_image.h>
#include <ZARN/ZARN_keyboard.h>
#include <ZARN/ZARN_shape.h>
#include <ZARN/ZARN_window.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 480;

    // initialisation
    ZARN_init_audio();
    ZARN_create_window("advanced - 9 animation", "animation", width, height);

    // Les quatre images de la marche sont côte à côte dans une seule image :
    // des carrés de 79 x 79 pixels, à x = 0, 80, 160 et 240.
    ZARN_Image* creature = ZARN_load_image("./data/images/creature.png");
    int w = 79;
    int h = 79;
    ZARN_Image* images[4];
    for (int k = 0; k < 4; k++)
    {
        images[k] = ZARN_copy_partial_image(creature, 80 * k, 0, w, h);
    }
    ZARN_Sound* sound = ZARN_load_sound("./data/musics/walk.ogg");

    // La séquence : de la place pour 6 images, 1 couche, 1 canal de son.
    // Chaque image dure 4 mises à jour ; la 1re et la 3e font un bruit de pas.
    int nb_frames = 6;
    int nb_layers = 1;
    ZARN_Animation_sequence* animation_sequence = ZARN_create_animation_sequence(nb_frames, nb_layers, 1);
    ZARN_add_frame_in_animation_sequence(&images[0], &sound, 4, animation_sequence);
    ZARN_add_frame_in_animation_sequence(&images[1], NULL, 4, animation_sequence);
    ZARN_add_frame_in_animation_sequence(&images[2], &sound, 4, animation_sequence);
    ZARN_add_frame_in_animation_sequence(&images[3], NULL, 4, animation_sequence);

    // L'animation joue la séquence, avec le son du canal 0 allumé, assez bas.
    ZARN_Animation* animation = ZARN_create_animation(animation_sequence);
    ZARN_play_animation(animation);
    ZARN_turn_on_sound_on_animation(animation, 0);
    ZARN_change_sound_volume_on_animation(animation, 0, 0.2);
    ZARN_change_frame_rate(24);

    int avance = 0;
    int pas = 4;
    int position_y = 20;
    int layer = 0;
    int touche = 0;

    // boucle : un tour par image, 24 tours par seconde
    while (1)
    {
        // ZARN_get_event n'attend pas : ZARN_NONE s'il n'y a rien.
        if (ZARN_get_event(&touche, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL) != ZARN_NONE
            && touche == ZARN_KEYBOARD_ESCAPE)
        {
            break;
        }
        ZARN_update_animation(animation);

        // le fond : moitié gauche marron, moitié droite jaune
        ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(165, 42, 42, 255));
        ZARN_draw_filled_rectangle(320, 0, 320, 480, ZARN_rgba(255, 255, 0, 255));

        // On avance ; au bord, on fait demi-tour et l'animation repart dans l'autre sens.
        avance += pas;
        if (avance > width - w)
        {
            ZARN_play_revert_animation(animation);
            pas = -pas;
        }
        if (avance < 0)
        {
            ZARN_play_animation(animation);
            pas = -pas;
        }
        ZARN_draw_animation(animation, layer, avance, position_y);
        ZARN_actualise_window();

        // On attend la fin du 24e de seconde, quel que soit le temps pris par le dessin.
        ZARN_delay_according_to_frame_rate();
    }

    // libération : l'animation avant sa séquence, la séquence avant ses images et son son
    ZARN_free_animation(animation);
    ZARN_free_animation_sequence(animation_sequence);
    for (int k = 0; k < 4; k++)
    {
        ZARN_free_image(images[k]);
    }
    ZARN_free_image(creature);
    ZARN_free_sound(sound);
    ZARN_free_window();
    ZARN_free_audio();
    return 0;
}
