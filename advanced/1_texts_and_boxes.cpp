// Exemple : mesurer un texte et une boîte de texte avant de les dessiner, pour les centrer
// horizontalement dans la fenêtre, puis marquer les mesures par des traits de cote.
// Fonctions présentées : ZARN_get_size_of_text, ZARN_get_size_of_adapted_text_box.
#include <ZARN/ZARN_color.h>
#include <ZARN/ZARN_shape.h>
#include <ZARN/ZARN_text.h>
#include <ZARN/ZARN_wait.h>
#include <ZARN/ZARN_window.h>

// Dessine huit traits de cote aux quatre coins du rectangle de coin haut-gauche (O, N) :
// ils prolongent les côtés du rectangle, comme sur un dessin technique.
void print_cote(int O, int N, int width, int height, ZARN_Color color)
{
    const int espace = 3;     // écart entre le bord du rectangle et le début du trait
    const int sizeLine = 10;  // longueur du trait
    const int E = O + width - 1;   // dernière colonne du rectangle
    const int S = N + height - 1;  // dernière ligne du rectangle

    // traits verticaux au-dessus et au-dessous des coins
    ZARN_draw_line(O, N - espace, O, N - espace - sizeLine, color);
    ZARN_draw_line(E, N - espace, E, N - espace - sizeLine, color);
    ZARN_draw_line(O, S + espace, O, S + espace + sizeLine, color);
    ZARN_draw_line(E, S + espace, E, S + espace + sizeLine, color);

    // traits horizontaux à gauche et à droite des coins
    ZARN_draw_line(O - espace, N, O - espace - sizeLine, N, color);
    ZARN_draw_line(O - espace, S, O - espace - sizeLine, S, color);
    ZARN_draw_line(E + espace, N, E + espace + sizeLine, N, color);
    ZARN_draw_line(E + espace, S, E + espace + sizeLine, S, color);
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // initialisation
    const int width = 640;
    const int height = 480;
    ZARN_create_window("advanced - 1 - texts and boxes", "texts and boxes", width, height);

    // le texte simple : on le mesure, puis on le centre
    const char* text = "Voici une boite de texte, centré par rapport à la fenetre.";
    int width_text, height_text;
    ZARN_get_size_of_text(text, &width_text, &height_text);
    int positionX = (width - width_text) / 2;
    int positionY = 100;
    ZARN_draw_text(positionX, positionY, text, ZARN_rgba(0, 255, 0, 255));
    print_cote(positionX, positionY, width_text, height_text, ZARN_rgba(0, 255, 0, 255));

    // la boîte de texte : sa mesure comprend le contour
    const char* text_box = "Voici une boîte de texte.\n"
                           "Cette Boîte de texte est elle aussi centré horizontalement dans la fenetre.";
    int width_box = 0, height_box = 0;
    int size_interligne = 9;
    ZARN_get_size_of_adapted_text_box(text_box, size_interligne, &width_box, &height_box);
    int positionBoxX = (width - width_box) / 2;
    int positionBoxY = 300;
    ZARN_draw_adapted_text_box(positionBoxX, positionBoxY, text_box, size_interligne,
                               ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                               ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);
    print_cote(positionBoxX, positionBoxY, width_box, height_box, ZARN_rgba(0, 255, 0, 255));

    // affichage, puis libération
    ZARN_actualise_window();
    ZARN_wait_seconds(15);
    ZARN_free_window();
    return 0;
}
