// gameicon: paints the game's icon into a PNG file for desktops and packages (the build runs it).
//
//     gameicon --size 256 --out spadework.png

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "game/ui/art/GameSprites.h"

int main(int argc, char** argv) {
    CLI::App app{"Paints the game's icon into a PNG file."};
    int size = 256;
    std::string out;
    app.add_option("--size", size, "side of the square icon, in pixels")->check(CLI::Range(16, 1024));
    app.add_option("--out", out, "PNG file to write")->required();
    CLI11_PARSE(app, argc, argv);

    std::string error;
    if (!game::PaintGameIcon(size).SavePng(out, &error)) {
        std::fprintf(stderr, "gameicon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
