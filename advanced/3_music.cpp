// Exemple : jouer une musique en fond sonore pendant vingt secondes, en boucle.
// Fonctions présentées : ZARN_init_audio, ZARN_load_music, ZARN_play_music,
// ZARN_stop_music, ZARN_free_music, ZARN_free_audio.
#include <ZARN/ZARN_audio.h>
#include <ZARN/ZARN_wait.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation : la sortie audio (pas besoin de fenêtre), puis la musique
    ZARN_init_audio();
    ZARN_Music* music = ZARN_load_music("./data/musics/fugue.ogg");

    // Volume 1.0 = volume maximal ; -1 = la musique recommence sans fin.
    // L'appel rend la main tout de suite : la musique joue pendant que le programme attend.
    ZARN_play_music(music, 1.0, -1);
    ZARN_wait_seconds(20);

    // libération : on arrête la musique avant de la libérer, puis on ferme l'audio
    ZARN_stop_music();
    ZARN_free_music(music);
    ZARN_free_audio();
    return 0;
}
