// Exemple : un sélecteur de couleurs. Un triangle mélange le rouge, le vert et le bleu, une
// barre en bas va du noir à la dernière couleur choisie dans le triangle. Chaque clic choisit
// la couleur sous la souris et écrit la ligne de code qui la fabrique.
// Fonctions présentées : ZARN_draw_point, ZARN_draw_line, ZARN_get_size_of_text,
// ZARN_save_screen, ZARN_load_screen.
#include <math.h>
#include <stdio.h>

#include <ZARN/ZARN_all.h>

// ------------------------------------------------------------------ les types

typedef struct _Color {
    int red;
    int green;
    int blue;
} Color;

typedef struct _Point {
    int x;
    int y;
} Point;

// Les sommets qui valent le rouge, le vert et le bleu purs.
typedef struct _Triangle {
    Point R;
    Point G;
    Point B;
} Triangle;

// La disposition de la fenêtre.
typedef struct _Graphics {
    int width;
    int height;
    int width_box;
    int height_box;
    int height_bar;
    Triangle triangle;
} Graphics;

// Où se trouve une position, pour savoir comment calculer sa couleur.
typedef enum _Click_position {
    TRIANGLE = 0,
    BAR = 1
} Click_position;

// ------------------------------------------------------------------ les couleurs

// Agrandit la couleur pour que sa plus grande composante vaille 255.
void saturate_color(const Color* color, Color* result)
{
    int max = color->red;
    if (color->green > max)
        max = color->green;
    if (color->blue > max)
        max = color->blue;
    if (max == 0)
        max = 1;  // le noir reste noir, sans division par zéro
    result->red = color->red * 255 / max;
    result->green = color->green * 255 / max;
    result->blue = color->blue * 255 / max;
}

void determiner_position_triangle(Graphics* graphics)
{
    graphics->triangle.R.x = 100;
    graphics->triangle.R.y = 300;
    graphics->triangle.G.x = 200;
    graphics->triangle.G.y = 100;
    graphics->triangle.B.x = 300;
    graphics->triangle.B.y = 300;
}

// Écrit en rouge les composantes de la couleur, à gauche d'une des deux boîtes.
void draw_text(const Color* color, const Graphics* graphics, int y_translation)
{
    const int size_text = 28;
    char text[size_text];
    int text_width, text_height;

    snprintf(text, size_text, "R:%d, G:%d, B:%d, A:%d ", color->red, color->green, color->blue, 255);
    // On mesure le texte pour qu'il finisse juste au bord gauche des boîtes.
    ZARN_get_size_of_text(text, &text_width, &text_height);
    ZARN_draw_text(graphics->width - graphics->width_box - text_width,
                   graphics->height_box / 2 - text_height / 2 + y_translation, text,
                   ZARN_rgba(255, 0, 0, 255));
}

// La nuance de la barre dans la colonne du curseur : du noir (à gauche) à la couleur saturée.
void determiner_couleur_bar(const Point* cursor, const Graphics* graphics, const Color* bar_color,
                            Color* result)
{
    Color satured_color;
    double nuance;

    saturate_color(bar_color, &satured_color);
    nuance = (double)cursor->x / (double)graphics->width;
    result->red = (int)nearbyint(satured_color.red * nuance);
    result->green = (int)nearbyint(satured_color.green * nuance);
    result->blue = (int)nearbyint(satured_color.blue * nuance);
}

// La couleur du triangle sous le curseur, par les coordonnées barycentriques : a, b et c sont
// les poids des sommets R, G et B. Hors du triangle, un poids est négatif : c'est du noir.
void determiner_couleur_triangle(const Point* cursor, const Triangle* triangle, Color* result)
{
    double rx = triangle->R.x - cursor->x;
    double ry = triangle->R.y - cursor->y;
    double gx = triangle->G.x - cursor->x;
    double gy = triangle->G.y - cursor->y;
    double bx = triangle->B.x - cursor->x;
    double by = triangle->B.y - cursor->y;
    double determinant = ((bx - gx) * ry - (by - gy) * rx) - bx * gy + by * gx;
    double a = (by * gx - bx * gy) / determinant;
    double b = (bx * ry - by * rx) / determinant;
    double c = (rx * gy - gx * ry) / determinant;

    if (a < 0 || b < 0 || c < 0) {
        result->red = 0;
        result->green = 0;
        result->blue = 0;
    } else {
        result->red = (int)nearbyint(255 * a);
        result->green = (int)nearbyint(255 * b);
        result->blue = (int)nearbyint(255 * c);
    }
}

// ------------------------------------------------------------------ le dessin

// Dessine tout le fond (triangle, barre, boîte de la sélection) et le garde en mémoire.
void generer_fond(const Graphics* graphics, const Color* bar_color, const Color* selection_color)
{
    Point point;
    Color color;
    Color bar_color_satured;
    int i;

    // Le triangle, point par point, sur toute la fenêtre.
    for (point.x = 0; point.x < graphics->width; point.x++) {
        for (point.y = 0; point.y < graphics->height; point.y++) {
            determiner_couleur_triangle(&point, &graphics->triangle, &color);
            ZARN_draw_point(point.x, point.y, ZARN_rgba(color.red, color.green, color.blue, 255));
        }
    }

    // La barre : une ligne verticale par colonne, du noir vers la couleur saturée.
    saturate_color(bar_color, &bar_color_satured);
    for (i = 0; i < graphics->width; i++) {
        ZARN_draw_line(i, graphics->height - graphics->height_bar, i, graphics->height,
                       ZARN_rgba(bar_color_satured.red * i / graphics->width,
                                 bar_color_satured.green * i / graphics->width,
                                 bar_color_satured.blue * i / graphics->width, 255));
    }

    // La boîte de la couleur choisie et son texte.
    ZARN_draw_filled_rectangle(graphics->width - graphics->width_box, graphics->height_box,
                               graphics->width_box, graphics->height_box,
                               ZARN_rgba(selection_color->red, selection_color->green,
                                         selection_color->blue, 255));
    draw_text(selection_color, graphics, graphics->height_box);

    // Ce fond coûte cher à dessiner : on le garde pour les mouvements de la souris.
    ZARN_save_screen();
}

// La couleur sous le curseur : seule la hauteur décide si c'est la barre ou le triangle.
Click_position determiner_couleur(const Point* cursor, const Graphics* graphics, const Color* bar_color,
                                  Color* result)
{
    if (cursor->y >= graphics->height - graphics->height_bar) {
        determiner_couleur_bar(cursor, graphics, bar_color, result);
        return BAR;
    }
    determiner_couleur_triangle(cursor, &graphics->triangle, result);
    return TRIANGLE;
}

// Remet le fond gardé, puis dessine la boîte de la couleur sous la souris et son texte.
void affichage(const Point* cursor, const Graphics* graphics, const Color* bar_color)
{
    Color cursor_color;

    ZARN_load_screen();
    determiner_couleur(cursor, graphics, bar_color, &cursor_color);
    ZARN_draw_filled_rectangle(graphics->width - graphics->width_box, 0, graphics->width_box,
                               graphics->height_box,
                               ZARN_rgba(cursor_color.red, cursor_color.green, cursor_color.blue, 255));
    draw_text(&cursor_color, graphics, 0);
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    Graphics graphics;
    Point cursor;
    int state;
    Color bar_color;
    Color selection_color;
    ZARN_Event event;
    Click_position position;

    // Initialisation
    graphics.width = 640;
    graphics.height = 480;
    graphics.width_box = 120;
    graphics.height_box = 80;
    graphics.height_bar = 40;
    cursor.x = 0;
    cursor.y = 0;
    bar_color.red = bar_color.green = bar_color.blue = 0;
    selection_color = bar_color;

    ZARN_create_window("medium - 6 - colors", "colors", graphics.width, graphics.height);
    determiner_position_triangle(&graphics);
    generer_fond(&graphics, &bar_color, &selection_color);
    affichage(&cursor, &graphics, &bar_color);

    // Boucle : fermer la fenêtre termine le programme.
    while (1) {
        event = ZARN_get_event(NULL, NULL, NULL, NULL, NULL, &cursor.x, &cursor.y, NULL, &state);
        if (event == ZARN_MOUSE_MOTION) {
            affichage(&cursor, &graphics, &bar_color);
        } else if (event == ZARN_MOUSE_BUTTON && state == ZARN_PRESSED) {
            position = determiner_couleur(&cursor, &graphics, &bar_color, &selection_color);
            // Un choix dans le triangle devient aussi la couleur de la barre.
            if (position == TRIANGLE)
                bar_color = selection_color;
            printf("ZARN_rgba( %d , %d , %d, ZARN_ALPHA_OPAQUE )\n", selection_color.red,
                   selection_color.green, selection_color.blue);
            generer_fond(&graphics, &bar_color, &selection_color);
            affichage(&cursor, &graphics, &bar_color);
        }
    }
}
