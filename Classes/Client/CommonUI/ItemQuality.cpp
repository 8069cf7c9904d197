/*
 * Looks up a star's colour and glow frame in a fixed table and applies them to whichever of the
 * two nodes the caller passes.
 */
#include "Client/CommonUI/ItemQuality.h"

#include "Client/CommonUI/PopupSupport.h"

namespace {

struct Quality {
    engine::Color3B colour;
    const char* glow;
};

// Ordered by star, with star 1 at index 0: star 3 reads index 2, the blue entry. A null glow hides
// the glow sprite.
const Quality kQualities[] = {
    {{255, 255, 255}, nullptr},
    {{0, 255, 0}, "n_daojukuang2_guang.png"},
    {{28, 134, 238}, "n_daojukuang3_guang.png"},
    {{164, 0, 200}, "n_daojukuang4_guang.png"},
    {{255, 127, 0}, "n_daojukuang5_guang.png"},
};

}  // namespace

void ItemQuality::show(int star, engine::LabelBMFont* name, engine::Sprite* glow) {
    // Keeps the index inside the table; a caller's default of 0 for a missing star ends here too.
    if (star < 1 || star > 5) return;
    const Quality& quality = kQualities[star - 1];
    if (name) name->setColor(quality.colour);
    if (!glow) return;
    if (quality.glow) PopupSupport::showFrame(glow, quality.glow);
    glow->setVisible(quality.glow != nullptr);
}
