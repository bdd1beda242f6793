// Exemple : exécuter un dernier code quand l'utilisateur ferme la fenêtre. On enregistre
// une fonction de rappel qui lève un drapeau ; la boucle tourne jusqu'à ce qu'il soit levé,
// puis le programme dit au revoir.
// Fonctions présentées : ZARN_execute_at_exit, ZARN_get_time.
#include <stdio.h>

#include <ZARN/ZARN_all.h>

// La fonction de rappel : la bibliothèque l'appelle quand on ferme la fenêtre, avec
// l'adresse donnée à ZARN_execute_at_exit. Elle ne fait que lever le drapeau.
void exit_function(void* data)
{
    int* arret = (int*)data;
    *arret = 1;
}

// Redessine l'écran d'attente : l'explication et le nombre de secondes écoulées.
void affichage(int width, int height)
{
    const int message_size = 100;
    char message[message_size];
    int elapsed_time;

    ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(0, 0, 0, 255));
    ZARN_draw_adapted_text_box(10, 100,
                               "Ce programme ne s'arête pas.\n"
                               "Toutefois, vous pouvez fermer le programme en fermant simplement la fenêtre.\n"
                               " A ce moment là il est possible,\n"
                               " à l'aide d'une fonction de rappel,\n"
                               " d'exécuter un dernier code.",
                               9, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                               ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);

    // ZARN_get_time donne des millisecondes : on garde les secondes entières.
    elapsed_time = ZARN_get_time();
    snprintf(message, message_size, "Ca fait %d secondes que j'attends que vous quittiez ce programme.",
             elapsed_time / 1000);
    ZARN_draw_text(10, 400, message, ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 480;
    int arret;

    // Initialisation : la fonction est enregistrée avant même la création de la fenêtre.
    arret = 0;
    ZARN_execute_at_exit(exit_function, &arret);
    ZARN_create_window("medium - 5 - exit", "exit", width, height);

    // Boucle : on redessine sans pause tant que la fenêtre n'a pas été fermée.
    while (arret == 0)
        affichage(width, height);

    // Au revoir, par-dessus le dernier écran, pendant deux secondes.
    ZARN_draw_adapted_text_box(200, 300, "Au revoir et à bientôt!", 9, ZARN_rgba(255, 0, 0, 255),
                               ZARN_rgba(0, 255, 0, 255), ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);
    ZARN_actualise_window();
    ZARN_wait_seconds(2);

    // Libération
    ZARN_free_window();
    return 0;
}
