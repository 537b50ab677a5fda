// The web game's entry point: reads the page's address, starts the game and hands the loop
// to the browser (one frame per animation frame).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/web/WebGame.h"
#include "app/web/WebOptions.h"

namespace {

std::unique_ptr<web::WebGame> g_game;

void RunFrame() {
    g_game->Frame();
}

}  // namespace

// clang-format off
EM_JS(char*, rushline_page_query, (), {
    var q = location.search || "";
    var size = lengthBytesUTF8(q) + 1;
    var p = _malloc(size);
    stringToUTF8(q, p, size);
    return p;
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void rushline_request_screenshot() {
    if (g_game) {
        g_game->RequestScreenshot();
    }
}

int main() {
    char* query = rushline_page_query();
    web::WebOptions options = web::WebOptions::Parse(query);
    std::free(query);
    g_game = std::make_unique<web::WebGame>(std::move(options));
    if (!g_game->Start()) {
        return 1;
    }
    // The game lives for the page's lifetime: main returns, the runtime stays.
    emscripten_set_main_loop(&RunFrame, 0, false);
    return 0;
}
