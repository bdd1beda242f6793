// Exemple : quatre écrans, chacun attend la première de plusieurs causes (une touche, un clic,
// quelques secondes) avant de passer au suivant.
// Fonctions présentées : ZARN_wait_keyboard_or_seconds, ZARN_wait_mouse_or_seconds,
// ZARN_wait_keyboard_or_mouse, ZARN_wait_keyboard_or_mouse_or_seconds.
#include <ZARN/ZARN_all.h>

// Efface la fenêtre, écrit le texte dans une boîte et affiche le tout.
void afficher_texte(const char* texte, int width, int height)
{
    int size_interline = 9;
    ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(0, 0, 0, 255));
    ZARN_draw_adapted_text_box(10, 10, texte, size_interline, ZARN_rgba(0, 0, 0, 255),
                               ZARN_rgba(0, 255, 0, 255), ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_LEFT);
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 480;
    int temps_attente = 5;  // en secondes
    // Ce que les attentes remplissent ; l'exemple ne s'en sert pas.
    int sym, mod, unicode, mouse_x, mouse_y;

    // Initialisation
    ZARN_create_window("beginner - 8 - mouse keyboard timer", "mouse keyboard timer", width, height);

    // Écran 1 : une touche ou 5 secondes.
    afficher_texte("Vous passerez à l'écran suivant en:\n"
                   "    - appuyant sur une touche du clavier\n"
                   "    - attendant quelques secondes.",
                   width, height);
    ZARN_wait_keyboard_or_seconds(&sym, &mod, &unicode, temps_attente);

    // Écran 2 : un clic ou 5 secondes.
    afficher_texte("Vous passerez à l'écran suivant en:\n"
                   "    - cliquant sur la souris\n"
                   "    - attendant quelques secondes.",
                   width, height);
    ZARN_wait_mouse_or_seconds(&mouse_x, &mouse_y, temps_attente);

    // Écran 3 : une touche ou un clic, sans limite de temps.
    afficher_texte("Vous passerez à l'écran suivant en:\n"
                   "    - appuyant sur une touche du clavier\n"
                   "    - cliquant sur la souris.",
                   width, height);
    ZARN_wait_keyboard_or_mouse(&sym, &mod, &unicode, &mouse_x, &mouse_y);

    // Écran 4 : une touche, un clic ou 5 secondes.
    afficher_texte("Vous passerez à l'écran suivant en:\n"
                   "    - appuyant sur une touche du clavier\n"
                   "    - cliquant sur la souris\n"
                   "    - attendant quelques secondes.",
                   width, height);
    ZARN_wait_keyboard_or_mouse_or_seconds(&sym, &mod, &unicode, &mouse_x, &mouse_y, temps_attente);

    // Libération
    ZARN_free_window();
    return 0;
}
