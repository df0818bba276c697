// Writes the complete demo data set into the folder given on the command line.
#include <cstdio>
#include <exception>

#include "content/generator/Actors.h"
#include "content/generator/Audio.h"
#include "content/generator/Levels.h"
#include "content/generator/Output.h"
#include "content/generator/Screens.h"
#include "content/generator/Splash.h"
#include "content/generator/Text.h"
#include "content/generator/Themes.h"

// Exactly one argument, the data folder, is required; any other count prints the usage line and
// exits with 2, kept apart from the 1 returned when generation throws.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const content::Output out(argv[1]);
        // One Fonts object is passed to every writer here that draws text, so they all share it;
        // the writers run in the order listed and the first exception stops the rest.
        content::Fonts fonts;
        content::WriteSplash(out, fonts);
        content::WritePlayerSet(out);
        content::WriteEnemySets(out);
        content::WriteBulletSet(out);
        content::WriteParticleSet(out);
        content::WriteThemes(out, fonts);
        content::WriteLoadingBand(out, fonts);
        content::WriteIntro(out, fonts);
        content::WriteMainMenu(out, fonts);
        content::WriteMiscSets(out, fonts);
        // Each card gives the set name under scr/, a title, a subtitle and a sky look; the cards'
        // order decides the backdrop seed each loading picture gets.
        content::WriteLevelPictures(
            out, fonts,
            {{"demo", "The Meadow", "Defeat the enemies, find the treasures", &content::kDay},
             {"boss", "The Monster", "Shoot the monster of the valley", &content::kNight},
             {"99", "The Way Home", "Hurry: the clock is running!", &content::kSunset},
             {"garden", "The Garden", "Water, mud and a lift", &content::kDusk}});
        content::WriteLevels(out);
        content::WriteParticlePictures(out, fonts);
        content::WriteEffects(out);
        // The count 4 matches the extent declared for kLevelNames.
        content::WriteMusic(out, content::kLevelNames, 4);
        // Lines 1 to 3 are not read; the fourth switches the detailed background on.
        out.WriteText("config.cfg", "[grelldemo]\r\nwidth=1024\r\nheight=768\r\n1\r\n");
    } catch (const std::exception& e) {
        // Any standard exception from a writer, such as a failed file write, ends the run with its
        // message and exit code 1.
        std::fprintf(stderr, "content: %s\n", e.what());
        return 1;
    }
    return 0;
}
