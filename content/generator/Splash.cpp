/*
 * Paints the full-screen closing picture: a dusk sky with three hill layers, a translucent framed
 * card with thank-you lines, the hero figure and a close hint, then saves it as a bitmap under the
 * output folder.
 */
#include "content/generator/Splash.h"

#include <cmath>

#include "content/generator/Hero.h"
#include "content/generator/Noise.h"
#include "content/generator/Scenery.h"

namespace content {

void WriteSplash(const Output& out, Fonts& fonts) {
    Canvas c(1024, 768, {0, 0, 0, 255});
    // The hill calls paint over one another, so each later, darker layer lies in front of the one
    // before it.
    DrawSky(c, 7, kDusk);
    DrawHills(c, 11, 520, 60, {40, 52, 96, 255}, 0.006);
    DrawHills(c, 12, 600, 45, {28, 40, 70, 255}, 0.011);
    DrawHills(c, 13, 680, 30, {18, 26, 44, 255}, 0.017);

    // A framed card in the middle carries the message.
    c.FillRoundRect(172, 190, 680, 300, 28, {10, 14, 30, 170});
    c.RoundRectOutline(172, 190, 680, 300, 28, 4, {255, 214, 120, 230});
    // The title style adds a 3-pixel outline and a soft shadow; both title lines use it and are
    // centred on x 512, half the picture width.
    TextStyle title{FontFace::SerifBold, 64,           {255, 236, 170, 255}, {70, 30, 0, 255}, 3,
                    {0, 0, 0, 160},      Align::Center};
    fonts.Draw(c, "Thank you", 512, 215, title);
    fonts.Draw(c, "for playing!", 512, 300, title);
    TextStyle line{FontFace::Sans, 24, {220, 230, 255, 255}, {}, 0, {0, 0, 0, 140}, Align::Center};
    fonts.Draw(c, "We hope you had fun with the demo.", 512, 405, line);
    fonts.Draw(c, "See you on the next adventure.", 512, 440, line);

    DrawHero(c, 150, 640, 0.88, true, true);
    TextStyle hint{FontFace::Sans, 18, {180, 190, 220, 255}, {}, 0, {0, 0, 0, 160}, Align::Center};
    fonts.Draw(c, "Click anywhere to close", 512, 730, hint);
    c.SaveBmp(out.Path("scr/splash.bmp"));
}

} // namespace content
