/*
 * Pairs each picture's file name with its drawing function, so a caller can loop over the table
 * and call draw.
 */
#include "display/picture_files.h"

#include "pictures/pictures.h"

namespace vork::pictures {

const PictureFile kPictureFiles[6] = {
    {kSplashPicture, drawSplashScreen},       {kSpriteSheetPicture, drawSpriteSheet},
    {kInfoPictureA, drawInfoScreenA},         {kTitlePicture, drawTitleScreen},
    {kRoundOverPicture, drawRoundOverScreen}, {kInfoPictureB, drawInfoScreenB},
};

}  // namespace vork::pictures
