// Exemple : afficher en continu le temps écoulé depuis le début du programme, la date et
// l'heure du jour.
// Fonctions présentées : ZARN_get_time, ZARN_get_date.
#include <stdio.h>

#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_shape.h>
#include <ZARN/ZARN_text.h>
#include <ZARN/ZARN_time.h>
#include <ZARN/ZARN_window.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation : les noms des jours (0 est dimanche) et des mois (0 est janvier)
    const char* days[7] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi",
                           "Samedi"};
    const char* months[12] = {"Janvier", "Févier", "Mars", "Avril", "Mai", "Juin",
                              "Juillet", "Août", "Septembre", "Octobre", "Novembre",
                              "Décembre"};
    char message[100];
    int elapsed_time;
    int seconds, minutes, hours, day, month, year, day_of_the_week;

    ZARN_create_window("medium - 7 - time", "time", 640, 480);

    // boucle : on redessine tout à chaque tour, sans pause ; fermer la fenêtre termine
    // le programme
    while (1) {
        ZARN_draw_filled_rectangle(0, 0, 640, 480, ZARN_rgba(0, 0, 0, 255));

        elapsed_time = ZARN_get_time();
        snprintf(message, 100, "Temps écoulé depuis le debut du programme : %d ms",
                 elapsed_time);
        ZARN_draw_text(10, 120, message, ZARN_rgba(0, 255, 0, 255));

        // un seul appel remplit les sept champs, tous pris au même instant
        ZARN_get_date(&seconds, &minutes, &hours, &day, &month, &year, &day_of_the_week);
        snprintf(message, 100, "Date :  %s, %.2d %s %d", days[day_of_the_week], day,
                 months[month], year);
        ZARN_draw_text(10, 240, message, ZARN_rgba(0, 255, 0, 255));

        snprintf(message, 100, "Heure :  %d h %.2d : %.2d", hours, minutes, seconds);
        ZARN_draw_text(10, 260, message, ZARN_rgba(0, 255, 0, 255));

        ZARN_actualise_window();
    }
}
