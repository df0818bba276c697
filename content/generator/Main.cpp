// Writes the complete demo data set into the folder given on the command line.
#include <cstdio>
#include <exception>

#include "content/generator/Output.h"
#include "content/generator/Splash.h"
#include "content/generator/Text.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const content::Output out(argv[1]);
        content::Fonts fonts;
        content::WriteSplash(out, fonts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content: %s\n", e.what());
        return 1;
    }
    return 0;
}
