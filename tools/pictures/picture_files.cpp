#include "pictures/pictures.h"

namespace vork::pictures {

const PictureFile kPictureFiles[6] = {
    {"vork_vol.000", drawSplashScreen},    {"vork_vol.001", drawSpriteSheet},
    {"vork_vol.002", drawInfoScreenA},     {"vork_vol.003", drawTitleScreen},
    {"vork_vol.004", drawRoundOverScreen}, {"vork_vol.005", drawInfoScreenB},
};

}  // namespace vork::pictures
