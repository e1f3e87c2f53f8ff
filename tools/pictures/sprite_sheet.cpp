#include "display/sprite_atlas.h"
#include "pictures/pictures.h"

namespace vork::pictures {

Canvas drawSpriteSheet() {
    Canvas canvas;
    for (const SpriteInfo& info : kSpriteAtlas) {
        const SpriteRect& r = info.rect;
        Surface s(canvas, r.minx, r.miny, r.maxx - r.minx + 1, r.maxy - r.miny + 1);
        frameRect(s, 0, 0, s.width() - 1, s.height() - 1, 15);
    }
    return canvas;
}

}  // namespace vork::pictures
