// Exemple : les playlists.
// La librairie ZARN ne propose pas encore de playlists : ce programme se contente de le dire.
// Il n'utilise aucune fonction de ZARN, seulement printf de la bibliothèque standard.
#include <stdio.h>

int main(int argc, char* argv[])
{
    (void)argc; // les arguments du programme ne servent pas ici
    (void)argv;

    printf("Les playlists ne sont pas encore implémentées dans la librairie ZARN.\n");
    return 0;
}
