/* ZARN, les horloges : le temps écoulé depuis le début du programme, et la date locale. */
#ifndef ZARN_TIME_H
#define ZARN_TIME_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Rend le nombre de millisecondes écoulées depuis le début du programme (depuis le chargement
 * de la bibliothèque, sur une horloge que changer la date du système ne fait pas bouger). Il
 * avance avec le temps réel et ne recule jamais ; après 24 jours environ, quand il ne tient plus
 * dans un int, il reste à INT_MAX. N'a pas besoin de fenêtre. */
int ZARN_get_time(void);

/* Pendant la relecture d'une session enregistrée (variables d'environnement ZARN_RECORD puis
 * ZARN_REPLAY, voir docs/format-enregistrement.md), ZARN_get_time et ZARN_get_date rendent les
 * valeurs enregistrées, appel pour appel, et non l'heure du moment ; les attentes et les délais
 * passent sur une horloge virtuelle, sans attendre. */

/* Range la date et l'heure locales actuelles (dans le fuseau horaire que donne le système ou la
 * variable d'environnement TZ), toutes lues au même instant :
 *   secondes de 0 à 59, minutes de 0 à 59, heures de 0 à 23,
 *   jour du mois de 1 à 31, mois de 0 à 11 (0 est janvier, 11 décembre),
 *   année en entier (2009 pour 2009), jour de la semaine de 0 à 6 (0 est dimanche, 1 lundi,
 *   6 samedi).
 * Chaque pointeur peut être NULL : ce champ n'est alors pas écrit. N'a pas besoin de fenêtre. */
void ZARN_get_date(int* seconds, int* minutes, int* hours, int* day, int* month, int* year,
                   int* day_of_the_week);

ZARN_END_DECLS

#endif
