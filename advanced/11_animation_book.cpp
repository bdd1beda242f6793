// Exemple : deux animations décrites dans un fichier, un livre d'animations, jouées côte à
// côte ; on entend leurs sons tant que la touche m est enfoncée. Échap termine.
// Fonctions présentées : ZARN_load_animation_book, ZARN_get_animation_from_name,
// ZARN_turn_off_sound_on_animation, ZARN_free_animation_book.
#include <stddef.h>

#include <ZARN/ZARN_animation.h>
#include <ZARN/ZARN_audio.h>
#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_event.h>
#include <ZARN/ZARN_keyboard.h>
#include <ZARN/ZARN_shape.h>
#include <ZARN/ZARN_text.h>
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

    // Le livre décrit les séquences ; ses images sont cherchées dans ./data/images et ses sons
    // dans ./data/musics. Le livre possède les séquences : on ne les libère pas nous-mêmes.
    ZARN_Animation_book* book = ZARN_load_animation_book("./data/configuration_files/./animation_book.xml",
                                                         "./data/images", "./data/musics");
    ZARN_Animation_sequence* walk_sequence = ZARN_get_animation_from_name(book, "walk");
    ZARN_Animation_sequence* run_sequence = ZARN_get_animation_from_name(book, "run");
    ZARN_Animation* walk_animation = ZARN_create_animation(walk_sequence);
    ZARN_Animation* run_animation = ZARN_create_animation(run_sequence);

    // Les deux animations démarrent sans son, au volume 0.2 pour plus tard.
    ZARN_play_animation(walk_animation);
    ZARN_turn_off_sound_on_animation(walk_animation, 0);
    ZARN_change_sound_volume_on_animation(walk_animation, 0, 0.2);
    ZARN_play_animation(run_animation);
    ZARN_turn_off_sound_on_animation(run_animation, 0);
    ZARN_change_sound_volume_on_animation(run_animation, 0, 0.2);
    ZARN_change_frame_rate(24);

    int x_walk = 0;
    int x_run = 100;
    int y = 0;
    int sound = 0;
    int touche = 0;

    // boucle : un tour par image, 24 tours par seconde
    while (1)
    {
        if (ZARN_get_event(&touche, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL) != ZARN_NONE
            && touche == ZARN_KEYBOARD_ESCAPE)
        {
            break;
        }
        ZARN_update_animation(run_animation);
        ZARN_update_animation(walk_animation);

        ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(255, 255, 0, 255));
        ZARN_draw_text(20, 150, "Laissez la touche m appuyee pour entendre le son des animations.", ZARN_rgba(0, 0, 0, 255));
        // la marche est dessinée en dernier, par-dessus la course là où elles se touchent
        ZARN_draw_animation(run_animation, 0, x_run, y);
        ZARN_draw_animation(walk_animation, 0, x_walk, y);
        ZARN_actualise_window();

        // m enfoncée allume le son, m relâchée l'éteint : chaque événement de m bascule.
        // On remet touche à 0 pour ne basculer qu'une fois par événement.
        if (touche == ZARN_KEYBOARD_m)
        {
            if (sound)
            {
                ZARN_turn_off_sound_on_animation(walk_animation, 0);
                ZARN_turn_off_sound_on_animation(run_animation, 0);
                sound = 0;
            }
            else
            {
                ZARN_turn_on_sound_on_animation(walk_animation, 0);
                ZARN_turn_on_sound_on_animation(run_animation, 0);
                sound = 1;
            }
            touche = 0;
        }
        ZARN_delay_according_to_frame_rate();
    }

    // libération : les sons qui jouent encore, les animations, puis le livre
    ZARN_stop_all_sounds();
    ZARN_free_animation(walk_animation);
    ZARN_free_animation(run_animation);
    ZARN_free_animation_book(book);
    ZARN_free_window();
    ZARN_free_audio();
    return 0;
}
