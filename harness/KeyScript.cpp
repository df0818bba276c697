/*
 * Parses key scripts into KeyActions. Each line loses its # comment and is split into words, which
 * are checked. ScancodeOfKeyName turns the key name into an SDL scancode, and the finished list is
 * ordered by frame.
 */
#include "harness/KeyScript.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace harness {

int ScancodeOfKeyName(const std::string& name) {
    struct Named {
        const char* name;
        SDL_Scancode code;
    };
    static constexpr Named named[] = {
        {"Left", SDL_SCANCODE_LEFT},     {"Right", SDL_SCANCODE_RIGHT},
        {"Up", SDL_SCANCODE_UP},         {"Down", SDL_SCANCODE_DOWN},
        {"Return", SDL_SCANCODE_RETURN}, {"Escape", SDL_SCANCODE_ESCAPE},
        {"LCtrl", SDL_SCANCODE_LCTRL},   {"Backspace", SDL_SCANCODE_BACKSPACE},
        {"Space", SDL_SCANCODE_SPACE},
    };
    for (const Named& n : named) {
        if (name == n.name) {
            return n.code;
        }
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        return SDL_SCANCODE_A + (name[0] - 'A');
    }
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
        return SDL_SCANCODE_1 + (name[0] - '1');
    }
    // SDL places 0 after 9 in its scancodes, so the 1–9 offset above cannot reach it.
    if (name == "0") {
        return SDL_SCANCODE_0;
    }
    // 0 is SDL's unknown scancode, and ParseKeyScript treats it as a failed name.
    return 0;
}

bool ParseKeyScript(std::istream& in, std::vector<KeyAction>& actions, std::string& error) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string frameText, verb, key, extra;
        if (!(words >> frameText)) {
            continue;
        }
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Exactly three words: a missing verb or key, or a fourth word, fails the line.
        if (!(words >> verb >> key) || (words >> extra)) {
            return fail("expected 'FRAME press|release KEY'");
        }
        KeyAction action;
        const auto [end, ec] =
            std::from_chars(frameText.data(), frameText.data() + frameText.size(), action.frame);
        // The whole word must be an unsigned number, so "12x", "-1" and values past 64 bits all
        // fail.
        if (ec != std::errc() || end != frameText.data() + frameText.size()) {
            return fail("'" + frameText + "' is not a frame number");
        }
        if (verb != "press" && verb != "release") {
            return fail("'" + verb + "' is neither press nor release");
        }
        action.press = verb == "press";
        action.scancode = ScancodeOfKeyName(key);
        if (action.scancode == 0) {
            return fail("unknown key '" + key + "'");
        }
        action.key = key;
        actions.push_back(action);
    }
    // The sort is stable, so actions on one frame keep their written order, for example a press
    // and a release both at frame 12. It also covers any actions already in the vector, since
    // lines are appended, not replacing its content.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const KeyAction& a, const KeyAction& b) { return a.frame < b.frame; });
    return true;
}

} // namespace harness
