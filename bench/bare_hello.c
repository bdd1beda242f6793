/* The peer of the start-up measure: the least that a program written against SDL2 and SDL_ttf
 * does to show one line of text in a 640 x 480 window. */
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

int main(int argc, char* argv[]) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare hello", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    TTF_Font* font = TTF_OpenFont(ZARN_BENCH_FONT, 12);
    if (!window || !font) return 1;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    SDL_Color magenta = {255, 0, 255, 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Bonjour !", magenta);
    SDL_Rect where = {10, 120, 0, 0};
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_BlitSurface(text, NULL, screen, &where);
    SDL_UpdateWindowSurface(window);
    SDL_Delay(10000);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
