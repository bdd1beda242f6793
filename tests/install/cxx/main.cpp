// A C++17 program built against an installed ZARN through its CMake package: it measures a
// text, draws it centred in a window, and says on standard output what it measured.
#include <ZARN/ZARN_all.h>

#include <iostream>
#include <string>

int main() {
    const std::string text = "Bonjour depuis C++ !";
    int width = 0, height = 0;
    ZARN_get_size_of_text(text.c_str(), &width, &height);

    ZARN_create_window("Mesure", "mesure", 400, 100);
    ZARN_draw_text((400 - width) / 2, (100 - height) / 2, text.c_str(), ZARN_rgba(255, 255, 0, 255));
    ZARN_actualise_window();
    std::cout << "texte de " << width << " x " << height << " pixels, fenêtre de "
              << ZARN_get_window_width() << " x " << ZARN_get_window_height() << "\n";
    ZARN_free_window();
    return 0;
}
