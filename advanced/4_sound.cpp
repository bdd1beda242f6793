// Exemple : charger un son une fois, le jouer à chaque touche appuyée ; Échap termine.
// Fonctions présentées : ZARN_init_audio, ZARN_load_sound, ZARN_play_sound,
// ZARN_stop_all_sounds, ZARN_free_sound, ZARN_free_audio.
#include <stdio.h>
#include <stdlib.h>

#include <ZARN/ZARN_audio.h>
#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_keyboard.h>
#include <ZARN/ZARN_text.h>
#include <ZARN/ZARN_wait.h>
#include <ZARN/ZARN_window.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation : la fenêtre, puis la sortie audio, dont on vérifie qu'elle est prête
    ZARN_create_window("advanced - 4 - sound", "sound", 640, 480);
    if (ZARN_init_audio() != 0)
    {
        fprintf(stderr, "L'infrasctructure audio de la librairie ZARN ne s'est pas correctement initialisé.");
        exit(1);
    }
    ZARN_Sound* sound = ZARN_load_sound("./data/musics/gallop.ogg");

    ZARN_draw_text(10, 100, "Appuyer sur une touche pour faire jouer du son.", ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_text(10, 160, "Pour quitter, appuyer sur la touche echap.", ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();

    // boucle : chaque touche joue le son une fois, Échap aussi (le test vient après)
    int touche = 0;
    do
    {
        ZARN_wait_keyboard(&touche, NULL, NULL);
        // Le son joue en fond : plusieurs appuis rapides se superposent.
        ZARN_play_sound(sound, 1.0);
    } while (touche != ZARN_KEYBOARD_ESCAPE);

    // libération : on coupe les sons qui jouent encore, puis dans l'ordre inverse
    ZARN_stop_all_sounds();
    ZARN_free_sound(sound);
    ZARN_free_audio();
    ZARN_free_window();
    return 0;
}
