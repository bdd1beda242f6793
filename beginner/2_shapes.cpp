// Exemple : toutes les formes de la bibliothèque, côte à côte sur un fond noir, affichées
// dix secondes : cercles, ellipses, rectangles, ligne, point, courbe de Bézier et polygone.
// Fonctions présentées : ZARN_draw_circle, ZARN_draw_filled_circle, ZARN_draw_ellipse,
// ZARN_draw_filled_ellipse, ZARN_draw_rectangle, ZARN_draw_filled_rectangle, ZARN_draw_line,
// ZARN_draw_point, ZARN_draw_bezier_curve, ZARN_draw_polygon, ZARN_draw_filled_polygon.
#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    // Les points de contrôle de la courbe de Bézier :
    // le point i est (coordonnee_x[i], coordonnee_y[i]).
    int coordonnee_x[4] = {10, 50, 90, 130};
    int coordonnee_y[4] = {150, 190, 150, 190};
    // Les sommets du quadrilatère, dans l'ordre du contour.
    int coordonnee1_x[4] = {200, 240, 320, 280};
    int coordonnee1_y[4] = {150, 190, 190, 150};

    // Initialisation : la fenêtre reste noire, on ne la peint jamais en entier.
    ZARN_create_window("beginner - 2 - shapes", "shapes", 640, 480);

    // Première ligne : les cercles et les ellipses sont placés par leur centre (y = 20).
    ZARN_draw_circle(20, 20, 10, ZARN_rgba(160, 32, 240, 255));
    ZARN_draw_filled_circle(50, 20, 10, ZARN_rgba(165, 42, 42, 255));
    ZARN_draw_ellipse(100, 20, 30, 10, ZARN_rgba(0, 255, 255, 255));
    ZARN_draw_filled_ellipse(170, 20, 30, 10, ZARN_rgba(255, 192, 203, 255));

    // Deuxième ligne : les rectangles sont placés par leur coin en haut à gauche.
    ZARN_draw_rectangle(10, 50, 40, 20, ZARN_rgba(0, 0, 255, 255));
    ZARN_draw_filled_rectangle(70, 50, 40, 20, ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_line(120, 50, 160, 90, ZARN_rgba(255, 255, 255, 255));

    // Un seul pixel rouge.
    ZARN_draw_point(10, 110, ZARN_rgba(255, 0, 0, 255));

    // La courbe de Bézier (4 points : une cubique), puis un petit cercle vert sur chacun de
    // ses points de contrôle : elle part du premier et arrive au dernier, sans passer par
    // les deux autres.
    ZARN_draw_bezier_curve(coordonnee_x, coordonnee_y, 4, ZARN_rgba(255, 0, 0, 255));
    ZARN_draw_circle(10, 150, 3, ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_circle(50, 190, 3, ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_circle(90, 150, 3, ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_circle(130, 190, 3, ZARN_rgba(0, 255, 0, 255));

    // Le quadrilatère rempli en bleu, son contour en rouge par-dessus, et un cercle vert sur
    // chaque sommet : ce qui est dessiné ensuite recouvre ce qui l'a été avant.
    ZARN_draw_filled_polygon(coordonnee1_x, coordonnee1_y, 4, ZARN_rgba(0, 0, 255, 255));
    ZARN_draw_polygon(coordonnee1_x, coordonnee1_y, 4, ZARN_rgba(255, 0, 0, 255));
    ZARN_draw_circle(200, 150, 3, ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_circle(240, 190, 3, ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_circle(320, 190, 3, ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_circle(280, 150, 3, ZARN_rgba(0, 255, 0, 255));

    // Le texte commence 10 pixels sous le point rouge.
    ZARN_draw_text(10, 120, "Juste au dessus de cette ligne, il y a un pixel rouge.",
                   ZARN_rgba(255, 0, 255, 255));

    // Tout apparaît d'un coup, pour dix secondes.
    ZARN_actualise_window();
    ZARN_wait_seconds(10);

    // Libération
    ZARN_free_window();
    return 0;
}
